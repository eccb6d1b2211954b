<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>LoginForm</name>
    <message>
        <source>Sign In Zorvane</source>
        <translation>Вход в Zorvane</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot; style=&quot;margin: 0px;&quot;&gt;or&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot; style=&quot;margin: 0px;&quot;&gt;или&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Регистрация</translation>
    </message>
    <message>
        <source>Zorvane login</source>
        <translation>Вход в Zorvane</translation>
    </message>
    <message>
        <source>To complete the authorization, enter the code from the site </source>
        <translation>Чтобы завершить вход, введите код с сайта </translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Ошибка: </translation>
    </message>
    <message>
        <source>Authentication server did not respond.
Try again late.</source>
        <translation>Сервер авторизации не ответил.
Попробуйте позже.</translation>
    </message>
    <message>
        <source>Invalid auth code! Try again.</source>
        <translation>Неверный код! Попробуйте ещё раз.</translation>
    </message>
</context>
<context>
    <name>LastFiles</name>
    <message>
        <source>Last your files</source>
        <translation>Ваши последние файлы</translation>
    </message>
    <message>
        <source>Load data failed!
Error: </source>
        <translation>Не удалось загрузить данные!
Ошибка: </translation>
    </message>
    <message>
        <source>You are not logined</source>
        <translation>Вы не вошли в систему</translation>
    </message>
    <message>
        <source>To take full advantage of the program, please log in.</source>
        <translation>Чтобы пользоваться всеми возможностями программы, войдите в систему.</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Копировать ссылку</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Вы уверены?</translation>
    </message>
    <message>
        <source>Remove file!</source>
        <translation>Удалить файл!</translation>
    </message>
    <message>
        <source>Remove the file &quot;%1&quot;?</source>
        <translation>Удалить файл «%1»?</translation>
    </message>
    <message>
        <source>Show more</source>
        <translation>Показать ещё</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was not removed.
Error: %2</source>
        <translation>Файл «%1» не удалён.
Ошибка: %2</translation>
    </message>
    <message>
        <source>You are don&apos;t upload any file yet.</source>
        <translation>Вы ещё не загрузили ни одного файла.</translation>
    </message>
    <message>
        <source>My account</source>
        <translation>Мой аккаунт</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Это устройство</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>до %1</translation>
    </message>
    <message numerus="yes">
        <source>%n view(s) left</source>
        <translation>
            <numerusform>остался %n просмотр</numerusform>
            <numerusform>осталось %n просмотра</numerusform>
            <numerusform>осталось %n просмотров</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>up to %n view(s)</source>
        <translation>
            <numerusform>не более %n просмотра</numerusform>
            <numerusform>не более %n просмотров</numerusform>
            <numerusform>не более %n просмотров</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>Click a window to capture it
Or select region.
%1+C - to copy color
%1+L - on/off loupe</source>
        <translation>Щёлкните окно, чтобы снять его,
или выделите область.
%1+C — копировать цвет
%1+L — лупа вкл/выкл</translation>
    </message>
    <message>
        <source>Just click to capture fullscreen
Or select region.
%1+C - to copy color
%1+L - on/off loupe</source>
        <translation>Щёлкните, чтобы снять весь экран,
или выделите область.
%1+C — скопировать цвет
%1+L — вкл./выкл. лупу</translation>
    </message>
</context>
<context>
    <name>Screenshot</name>
    <message>
        <source>Pin the picture on the desktop (Ctrl+P)</source>
        <translation>Закрепить снимок на рабочем столе (Ctrl+P)</translation>
    </message>
    <message>
        <source>Zorvane</source>
        <translation>Zorvane</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Crop (1)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Обрезка (1)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Arrow (2)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Стрелка (2)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Line (3)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Линия (3)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Square (4)&lt;/p&gt;&lt;p&gt;Hold Ctrl to draw a filled square&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Прямоугольник (4)&lt;/p&gt;&lt;p&gt;Удерживайте Ctrl, чтобы нарисовать закрашенный прямоугольник&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Text (5)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Текст (5)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Blur (6)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Размытие (6)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Capture region and add to the bottom of the main picture&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Снять область и добавить её под основное изображение&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Undo (Ctrl+Z)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Отменить (Ctrl+Z)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Redo (Ctrl+U)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Повторить (Ctrl+U)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Copy to clipboard (Ctrl+C)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Копировать в буфер обмена (Ctrl+C)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Save (Ctrl+S)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Сохранить (Ctrl+S)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Upload (Ctrl+Spase)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Отправить в облако (Ctrl+Space)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Отправить</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Ctrl+Space</source>
        <translation>Ctrl+Space</translation>
    </message>
    <message>
        <source>Zorvane - Click to capture screen</source>
        <translation>Zorvane — щёлкните, чтобы сделать снимок экрана</translation>
    </message>
    <message>
        <source>&amp;Capture Region</source>
        <translation>Снимок &amp;области</translation>
    </message>
    <message>
        <source>&amp;Capture Full Screen</source>
        <translation>Снимок всего &amp;экрана</translation>
    </message>
    <message>
        <source>&amp;Capture Video</source>
        <translation>Запись &amp;видео</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>&amp;Check updates</source>
        <translation>Проверить о&amp;бновления</translation>
    </message>
    <message>
        <source>&amp;Send any file</source>
        <translation>Отправить &amp;любой файл</translation>
    </message>
    <message>
        <source>&amp;Open image file</source>
        <translation>Открыть &amp;изображение</translation>
    </message>
    <message>
        <source>&amp;All my files / My account</source>
        <translation>Все &amp;мои файлы / Мой аккаунт</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>Вы&amp;ход</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Открыть изображение</translation>
    </message>
    <message>
        <source>Image Files (%1)</source>
        <translation>Изображения (%1)</translation>
    </message>
    <message>
        <source>Image very small or is broken!</source>
        <translation>Изображение слишком маленькое или повреждено!</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Select color</source>
        <translation>Выбор цвета</translation>
    </message>
    <message>
        <source>Capture screen first</source>
        <translation>Сначала сделайте снимок экрана</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>%1 Files (*.%2);;All Files (*)</source>
        <translation>Файлы %1 (*.%2);;Все файлы (*)</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1:
%2</source>
        <translation>Не удалось сохранить изображение в %1:
%2</translation>
    </message>
    <message>
        <source>External editor</source>
        <translation>Внешний редактор</translation>
    </message>
    <message>
        <source>There is no folder for temporary files to save the picture to.</source>
        <translation>Нет папки для временных файлов, в которую можно сохранить изображение.</translation>
    </message>
    <message>
        <source>The external editor %1 could not be started. The picture was saved to %2.</source>
        <translation>Не удалось запустить внешний редактор %1. Изображение сохранено в %2.</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Any Files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>You can&apos;t send file more then 100Mb. Sorry!</source>
        <translation>Извините, нельзя отправить файл больше 100 МБ.</translation>
    </message>
    <message>
        <source>The picture has changes that were not saved, copied or uploaded. Discard them?</source>
        <translation>В картинке есть изменения, которые не были сохранены, скопированы или загружены. Отбросить их?</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>The picture could not be written to the folder for temporary files %1 for the upload:
%2</source>
        <translation>Не удалось записать картинку для загрузки в папку временных файлов %1:
%2</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Папка не существует.</translation>
    </message>
    <message>
        <source>this picture</source>
        <translation>этот снимок</translation>
    </message>
    <message>
        <source>Upload with &amp;options...</source>
        <translation>Загрузить с &amp;параметрами...</translation>
    </message>
    <message>
        <source>Thinner lines and smaller text</source>
        <translation>Тоньше линии и мельче текст</translation>
    </message>
    <message>
        <source>Thicker lines and larger text</source>
        <translation>Толще линии и крупнее текст</translation>
    </message>
    <message>
        <source>Open in the external editor</source>
        <translation>Открыть во внешнем редакторе</translation>
    </message>
    <message>
        <source>Save &amp;project...</source>
        <translation>Сохранить &amp;проект...</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Сохранить проект</translation>
    </message>
    <message>
        <source>Zorvane projects (*.%1);;All Files (*)</source>
        <translation>Проекты Zorvane (*.%1);;Все файлы (*)</translation>
    </message>
    <message>
        <source>The project could not be saved to %1:
%2</source>
        <translation>Не удалось сохранить проект в %1:
%2</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Открыть проект</translation>
    </message>
    <message>
        <source>The clipboard holds no picture.</source>
        <translation>В буфере обмена нет изображения.</translation>
    </message>
    <message>
        <source>Copy text: the text and codes of the picture to the clipboard (Ctrl+Shift+C)</source>
        <translation>Копировать текст: текст и коды изображения в буфер обмена (Ctrl+Shift+C)</translation>
    </message>
    <message>
        <source>Copy &amp;text</source>
        <translation>Копировать &amp;текст</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранение</translation>
    </message>
</context>
<context>
    <name>SelectRegion</name>
    <message>
        <source>SelectRegion</source>
        <translation>Выбор области</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Last region</source>
        <translation>Прошлая область</translation>
    </message>
    <message>
        <source>Include the pointer</source>
        <translation>Включать указатель мыши</translation>
    </message>
    <message>
        <source>Window title in file names</source>
        <translation>Заголовок окна в имени файла</translation>
    </message>
    <message>
        <source>Adjust the selection before taking it</source>
        <translation>Настраивать выделение перед снимком</translation>
    </message>
    <message>
        <source>Show the selection&apos;s size beside it</source>
        <translation>Показывать размер выделения рядом с ним</translation>
    </message>
    <message>
        <source>Drawing tools draw over annotations (Ctrl+drag moves them)</source>
        <translation>Инструменты рисуют поверх пометок (Ctrl+перетаскивание их двигает)</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Окно</translation>
    </message>
    <message>
        <source>Active window</source>
        <translation>Активное окно</translation>
    </message>
    <message>
        <source>Zorvane settings</source>
        <translation>Настройки Zorvane</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>External editor</source>
        <translation>Внешний редактор</translation>
    </message>
    <message>
        <source>Editor not selected</source>
        <translation>Редактор не выбран</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>Show loupe</source>
        <translation>Показывать лупу</translation>
    </message>
    <message>
        <source>Works only to registered users</source>
        <translation>Только для зарегистрированных</translation>
    </message>
    <message>
        <source>ver</source>
        <translation>версия</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>Горячие клавиши</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Область</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Не задано</translation>
    </message>
    <message>
        <source>FullScreen</source>
        <translation>Весь экран</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Аккаунт</translation>
    </message>
    <message>
        <source>You are not logined</source>
        <translation>Вы не вошли</translation>
    </message>
    <message>
        <source>To take full advantage of the program, please log in.</source>
        <translation>Войдите, чтобы пользоваться всеми возможностями программы.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Регистрация</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>ver: %1</source>
        <translation>версия: %1</translation>
    </message>
    <message>
        <source>Watch clipboard</source>
        <translation>Следить за буфером обмена</translation>
    </message>
    <message>
        <source>Choose image editor</source>
        <translation>Выберите графический редактор</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Load user info failed!
Error: </source>
        <translation>Не удалось загрузить данные пользователя!
Ошибка: </translation>
    </message>
    <message>
        <source>Not active: another program uses this key. Click to choose another one.</source>
        <translation>Не работает: эту клавишу занимает другая программа. Нажмите, чтобы выбрать другую.</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Доступ</translation>
    </message>
    <message>
        <source>%1: set in the desktop&apos;s settings</source>
        <translation>%1: задаётся в настройках рабочего стола</translation>
    </message>
    <message>
        <source>None: bind a key to %1 in the desktop&apos;s keyboard settings</source>
        <translation>Нет: назначьте клавишу для %1 в настройках клавиатуры рабочего стола</translation>
    </message>
    <message>
        <source>None: the tray menu captures the full screen here</source>
        <translation>Нет: весь экран снимается из меню в трее</translation>
    </message>
    <message>
        <source>Send usage statistics</source>
        <translation>Отправлять статистику использования</translation>
    </message>
    <message>
        <source>Notices through the desktop, with buttons</source>
        <translation>Уведомления рабочего стола, с кнопками</translation>
    </message>
    <message>
        <source>None: the tray menu captures text here</source>
        <translation>Нет: здесь текст захватывается из меню в трее</translation>
    </message>
    <message>
        <source>Capture text</source>
        <translation>Захватить текст</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Сохранение</translation>
    </message>
    <message>
        <source>Always show the Zorvane window at start</source>
        <translation>Всегда показывать окно Zorvane при запуске</translation>
    </message>
    <message>
        <source>Add these lines to the compositor&apos;s configuration (~/.config/sway/config) and reload it:</source>
        <translation>Добавьте эти строки в конфигурацию композитора (~/.config/sway/config) и перезагрузите её:</translation>
    </message>
    <message>
        <source>Remove Zorvane&apos;s keys from GNOME&apos;s shortcuts</source>
        <translation>Убрать клавиши Zorvane из сочетаний клавиш GNOME</translation>
    </message>
    <message>
        <source>Add these keys to GNOME&apos;s keyboard shortcuts…</source>
        <translation>Добавить эти клавиши в сочетания клавиш GNOME…</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Сочетания клавиш</translation>
    </message>
    <message>
        <source>GNOME lets no program take keys of its own. Add these to GNOME&apos;s keyboard shortcuts (Settings → Keyboard), where they can be changed or removed?

%1

GNOME&apos;s own screenshot keys that are the same are set aside until these are removed.</source>
        <translation>GNOME не даёт программам занимать собственные клавиши. Добавить эти клавиши в сочетания клавиш GNOME (Параметры → Клавиатура), где их можно изменить или удалить?

%1

Собственные клавиши снимков экрана GNOME с теми же сочетаниями будут отложены, пока эти не будут удалены.</translation>
    </message>
    <message>
        <source>GNOME&apos;s keyboard shortcuts could not be changed: %1</source>
        <translation>Не удалось изменить сочетания клавиш GNOME: %1</translation>
    </message>
    <message>
        <source>Scrolling capture</source>
        <translation>Снимок с прокруткой</translation>
    </message>
</context>
<context>
    <name>UpdateResult</name>
    <message>
        <source>Update completed.</source>
        <translation>Обновление завершено.</translation>
    </message>
    <message>
        <source>See what&apos;s new!</source>
        <translation>Посмотрите, что нового!</translation>
    </message>
    <message>
        <source>Zorvane update completed</source>
        <translation>Обновление Zorvane завершено</translation>
    </message>
    <message>
        <source>Zorvane update error!</source>
        <translation>Ошибка обновления Zorvane!</translation>
    </message>
    <message>
        <source>Update failed. Update manually with the installer. Open site for download?</source>
        <translation>Не удалось обновить программу. Обновите её вручную с помощью установщика. Открыть сайт для загрузки?</translation>
    </message>
</context>
<context>
    <name>UpdateVerifier</name>
    <message>
        <source>no update key is configured</source>
        <translation>ключ обновлений не настроен</translation>
    </message>
    <message>
        <source>the configured update key is not a valid key</source>
        <translation>настроенный ключ обновлений недействителен</translation>
    </message>
    <message>
        <source>the update description is incomplete</source>
        <translation>описание обновления неполное</translation>
    </message>
    <message>
        <source>the update is meant for another system (%1)</source>
        <translation>обновление предназначено для другой системы (%1)</translation>
    </message>
    <message>
        <source>its signature is not valid for the update key</source>
        <translation>его подпись не соответствует ключу обновлений</translation>
    </message>
    <message>
        <source>the downloaded archive does not have the published size</source>
        <translation>размер загруженного архива не совпадает с опубликованным</translation>
    </message>
    <message>
        <source>the downloaded archive does not match its published checksum</source>
        <translation>загруженный архив не совпадает с опубликованной контрольной суммой</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Check updates...</source>
        <translation>Проверка обновлений...</translation>
    </message>
    <message>
        <source>Downloading progress...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Zorvane update</source>
        <translation>Обновление Zorvane</translation>
    </message>
    <message>
        <source>You have the latest version</source>
        <translation>У вас последняя версия</translation>
    </message>
    <message>
        <source>Zorvane has new version!</source>
        <translation>Вышла новая версия Zorvane!</translation>
    </message>
    <message>
        <source>We have new version, download and update it now? Update will be apply automaticly.</source>
        <translation>Вышла новая версия. Скачать и обновить сейчас? Обновление установится автоматически.</translation>
    </message>
    <message>
        <source>A new version of Zorvane is out, but it cannot be installed here: you may not write to the folder Zorvane is installed in (%1). Download the new version from &lt;a href=&apos;%2&apos;&gt;%2&lt;/a&gt;.</source>
        <translation>Вышла новая версия Zorvane, но установить её здесь нельзя: у вас нет права записи в папку, где установлен Zorvane (%1). Скачайте новую версию с &lt;a href=&apos;%2&apos;&gt;%2&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Can&apos;t download the update file: %1</source>
        <translation>Не удалось загрузить файл обновления: %1</translation>
    </message>
    <message>
        <source>The update was refused and nothing was installed: %1.</source>
        <translation>Обновление отклонено, ничего не установлено: %1.</translation>
    </message>
    <message>
        <source>the archive holds an entry that points outside its folder (%1)</source>
        <translation>в архиве есть запись, ведущая за пределы его папки (%1)</translation>
    </message>
    <message>
        <source>the archive lacks %1, which the program needs</source>
        <translation>в архиве нет файла %1, без которого программа не работает</translation>
    </message>
    <message>
        <source>Zorvane update error</source>
        <translation>Ошибка обновления Zorvane</translation>
    </message>
    <message>
        <source>Could not check for updates. Check the connection and try again later.</source>
        <translation>Не удалось проверить обновления. Проверьте подключение и повторите попытку позже.</translation>
    </message>
</context>
<context>
    <name>UploadProgress</name>
    <message>
        <source>Form</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>Uploading file...</source>
        <translation>Загрузка файла...</translation>
    </message>
    <message>
        <source>_</source>
        <translation>_</translation>
    </message>
    <message>
        <source>Done! Link copied to clipboard!</source>
        <translation>Готово! Ссылка скопирована в буфер обмена!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Could not open file: </source>
        <translation>Не удалось открыть файл: </translation>
    </message>
    <message>
        <source>Zorvane Cloud</source>
        <translation>Zorvane Cloud</translation>
    </message>
    <message>
        <source>Your file</source>
        <translation>Ваш файл</translation>
    </message>
    <message>
        <source>has been uploaded!</source>
        <translation>загружен!</translation>
    </message>
    <message>
        <source>Uploading error!
Response: </source>
        <translation>Ошибка загрузки!
Ответ: </translation>
    </message>
    <message>
        <source>Uploading error!
File save on Desktop/Zorvane

Response: </source>
        <translation>Ошибка загрузки!
Файл сохранён в Desktop/Zorvane

Ответ: </translation>
    </message>
    <message>
        <source>Uploading error!
The file stays at %1

Response: </source>
        <translation>Ошибка загрузки!
Файл остался здесь: %1

Ответ: </translation>
    </message>
    <message>
        <source>File save on Desktop/Zorvane</source>
        <translation>Файл сохранён в Desktop/Zorvane</translation>
    </message>
    <message>
        <source>The file stays at %1</source>
        <translation>Файл остался здесь: %1</translation>
    </message>
    <message>
        <source>Getting link...</source>
        <translation>Получение ссылки...</translation>
    </message>
    <message>
        <source>Uploading file</source>
        <translation>Загрузка файла</translation>
    </message>
    <message>
        <source>Uploading error!</source>
        <translation>Ошибка загрузки!</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>A password for %1 (empty: none):</source>
        <translation>Пароль для %1 (пусто — без пароля):</translation>
    </message>
    <message>
        <source>A password for the screenshot (empty: none):</source>
        <translation>Пароль для снимка (пусто — без пароля):</translation>
    </message>
</context>
<context>
    <name>VideoRecord</name>
    <message>
        <source>The sound can&apos;t be recorded any more (%1): the recording goes on without it.</source>
        <translation>Звук больше не записывается (%1): запись продолжается без него.</translation>
    </message>
    <message>
        <source>The sound server refused to record &quot;%1&quot;, so nothing was recorded.</source>
        <translation>Звуковой сервер отказал в записи «%1», поэтому ничего не записано.</translation>
    </message>
    <message>
        <source>Video Recorder</source>
        <translation>Видеорекордер</translation>
    </message>
    <message>
        <source>• Record</source>
        <translation>• Запись</translation>
    </message>
    <message>
        <source>◼ Stop</source>
        <translation>◼ Стоп</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Сохранение...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Can&apos;t find ffmpeg, recording is not possible.</source>
        <translation>Не найден ffmpeg, запись невозможна.</translation>
    </message>
    <message>
        <source>Can&apos;t start %1, recording is not possible.</source>
        <translation>Не удаётся запустить %1, запись невозможна.</translation>
    </message>
    <message>
        <source>Can&apos;t create a folder for the recording: %1</source>
        <translation>Не удаётся создать папку для записи: %1</translation>
    </message>
    <message>
        <source>%1 Files (*.%2)</source>
        <translation>Файлы %1 (*.%2)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Could not save the video to %1
%2</source>
        <translation>Не удалось сохранить видео в %1
%2</translation>
    </message>
</context>
<context>
    <name>VideoSettingsPopup</name>
    <message>
        <source>Format:</source>
        <translation>Формат:</translation>
    </message>
    <message>
        <source>Framerate:</source>
        <translation>Частота кадров:</translation>
    </message>
</context>
<context>
    <name>HotkeyService</name>
    <message>
        <source>The hotkeys %1 and %2 do not work: other programs use them. Choose others in Settings, on the Hot Keys tab.</source>
        <translation>Горячие клавиши %1 и %2 не работают: их используют другие программы. Выберите другие в Настройках, на вкладке «Горячие клавиши».</translation>
    </message>
    <message>
        <source>The hotkey %1 does not work: another program uses it. Choose another one in Settings, on the Hot Keys tab.</source>
        <translation>Горячая клавиша %1 не работает: её использует другая программа. Выберите другую в Настройках, на вкладке «Горячие клавиши».</translation>
    </message>
</context>
<context>
    <name>ToolRow</name>
    <message>
        <source>Pixelate: hide what is under the box (P)</source>
        <translation>Пикселизация: скрыть то, что под рамкой (P)</translation>
    </message>
    <message>
        <source>Ellipse (E)</source>
        <translation>Эллипс (E)</translation>
    </message>
    <message>
        <source>Freehand pen (F)</source>
        <translation>Карандаш (F)</translation>
    </message>
    <message>
        <source>Highlighter (H)</source>
        <translation>Маркер (H)</translation>
    </message>
    <message>
        <source>Numbered step (N)</source>
        <translation>Нумерованный шаг (N)</translation>
    </message>
    <message>
        <source>Filled ellipses, highlighter boxes and solid redaction (G)</source>
        <translation>Заливка: эллипсы, прямоугольники маркера и сплошное скрытие (G)</translation>
    </message>
    <message>
        <source>Text style: plain (O)</source>
        <translation>Стиль текста: обычный (O)</translation>
    </message>
    <message>
        <source>Text style: outlined (O)</source>
        <translation>Стиль текста: с контуром (O)</translation>
    </message>
    <message>
        <source>Text style: on a box (O)</source>
        <translation>Стиль текста: на подложке (O)</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Непрозрачность</translation>
    </message>
    <message>
        <source>Opacity of new shapes</source>
        <translation>Непрозрачность новых фигур</translation>
    </message>
    <message>
        <source>First step</source>
        <translation>Первый шаг</translation>
    </message>
    <message>
        <source>Number of the first numbered step</source>
        <translation>Номер первого нумерованного шага</translation>
    </message>
</context>
<context>
    <name>UploadConsent</name>
    <message>
        <source>Upload %1 (%2) to %3?</source>
        <translation>Загрузить %1 (%2) на %3?</translation>
    </message>
    <message>
        <source>Anyone with its link can open it.</source>
        <translation>Открыть его сможет любой, у кого есть ссылка.</translation>
    </message>
    <message>
        <source>Upload to Zorvane Cloud</source>
        <translation>Загрузка в Zorvane Cloud</translation>
    </message>
    <message>
        <source>Upload to %1</source>
        <translation>Загрузка в %1</translation>
    </message>
    <message>
        <source>%1 decides who can open it: the link rules of the Sharing settings do not apply there.</source>
        <translation>Кто сможет его открыть, решает %1: правила ссылок из настроек общего доступа там не действуют.</translation>
    </message>
    <message>
        <source>Only those with its link and the password you will be asked for can open it.</source>
        <translation>Открыть его смогут только те, у кого есть ссылка и пароль, который вы сейчас укажете.</translation>
    </message>
    <message>
        <source>The link stops working after %1.</source>
        <translation>Ссылка перестанет работать через %1.</translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation>Больше не спрашивать</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s)</source>
        <translation>
            <numerusform>%n день</numerusform>
            <numerusform>%n дня</numerusform>
            <numerusform>%n дней</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n час</numerusform>
            <numerusform>%n часа</numerusform>
            <numerusform>%n часов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>It can be opened %n time(s).</source>
        <translation>
            <numerusform>Его можно открыть %n раз.</numerusform>
            <numerusform>Его можно открыть %n раза.</numerusform>
            <numerusform>Его можно открыть %n раз.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SharingPage</name>
    <message>
        <source>Links work for:</source>
        <translation>Ссылки работают:</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Всегда</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 час</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 день</translation>
    </message>
    <message>
        <source>1 week</source>
        <translation>1 неделю</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 дней</translation>
    </message>
    <message>
        <source>Views per link:</source>
        <translation>Просмотров на ссылку:</translation>
    </message>
    <message>
        <source>No limit</source>
        <translation>Без ограничений</translation>
    </message>
    <message>
        <source>Ask for a password for each upload</source>
        <translation>Спрашивать пароль при каждой загрузке</translation>
    </message>
    <message>
        <source>Ask before uploading</source>
        <translation>Спрашивать перед загрузкой</translation>
    </message>
    <message>
        <source>Link to copy:</source>
        <translation>Копировать ссылку:</translation>
    </message>
    <message>
        <source>The file</source>
        <translation>На файл</translation>
    </message>
    <message>
        <source>The share page (previews in chats)</source>
        <translation>На страницу (с превью в чатах)</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Capture &amp;Window</source>
        <translation>Снимок &amp;окна</translation>
    </message>
    <message>
        <source>Capture &amp;last region</source>
        <translation>Снимок &amp;прошлой области</translation>
    </message>
    <message>
        <source>Cancel the &amp;delayed capture</source>
        <translation>Отменить &amp;отложенный снимок</translation>
    </message>
    <message>
        <source>Capture a&amp;fter</source>
        <translation>Снимок &amp;через</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>Zorvane - Capture in %1 s (click to cancel)</source>
        <translation>Zorvane - Снимок через %1 с (щелчок — отмена)</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>Исто&amp;рия</translation>
    </message>
    <message>
        <source>Open from clip&amp;board</source>
        <translation>Открыть из б&amp;уфера обмена</translation>
    </message>
    <message>
        <source>Capture &amp;text</source>
        <translation>Захватить &amp;текст</translation>
    </message>
    <message>
        <source>Show &amp;Zorvane window</source>
        <translation>Показать окно &amp;Zorvane</translation>
    </message>
    <message>
        <source>&amp;Region</source>
        <translation>&amp;Область</translation>
    </message>
    <message>
        <source>&amp;Full screen</source>
        <translation>&amp;Весь экран</translation>
    </message>
    <message>
        <source>&amp;Active window</source>
        <translation>&amp;Активное окно</translation>
    </message>
    <message>
        <source>Capture sc&amp;rolling</source>
        <translation>Снимок с &amp;прокруткой</translation>
    </message>
</context>
<context>
    <name>CaptureController</name>
    <message>
        <source>No window has the focus.</source>
        <translation>Ни одно окно не в фокусе.</translation>
    </message>
    <message>
        <source>Zorvane projects (*.zorvane)</source>
        <translation>Проекты Zorvane (*.zorvane)</translation>
    </message>
    <message>
        <source>This desktop does not let programs capture a single window. Capture a region around it instead.</source>
        <translation>Это рабочее окружение не позволяет программам снимать отдельное окно. Снимите вместо этого область вокруг него.</translation>
    </message>
    <message>
        <source>This desktop does not let programs scroll other windows, so a scrolling capture cannot run here.</source>
        <translation>Этот рабочий стол не позволяет программам прокручивать чужие окна, поэтому снимок с прокруткой здесь невозможен.</translation>
    </message>
    <message>
        <source>The region to scroll lies outside the desktop.</source>
        <translation>Область для прокрутки лежит за пределами рабочего стола.</translation>
    </message>
    <message>
        <source>There is no window under the pointer to scroll.</source>
        <translation>Под указателем нет окна, которое можно прокрутить.</translation>
    </message>
</context>
<context>
    <name>CaptureJobs</name>
    <message>
        <source>this output needs the running program</source>
        <translation>для этого вывода нужна запущенная программа</translation>
    </message>
    <message>
        <source>another capture or window has the user's attention</source>
        <translation>уже идёт другой снимок или открыто другое окно</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>не удаётся записать %1: %2</translation>
    </message>
    <message>
        <source>the settings ask for a password for each upload: give one with --password (&quot;&quot; for none)</source>
        <translation>в настройках включён запрос пароля для каждой загрузки: укажите его в --password (&quot;&quot; — без пароля)</translation>
    </message>
    <message>
        <source>--password: the chosen uploader takes no password</source>
        <translation>--password: выбранный сервис загрузки не принимает пароль</translation>
    </message>
</context>
<context>
    <name>CaptureCommand</name>
    <message>
        <source>capture needs a mode: region, full, window, active, last or scroll</source>
        <translation>capture требует режим: region, full, window, active, last или scroll</translation>
    </message>
    <message>
        <source>--delay needs milliseconds from 0 to 3600000</source>
        <translation>--delay требует миллисекунды от 0 до 3600000</translation>
    </message>
    <message>
        <source>--pointer and --no-pointer exclude each other</source>
        <translation>--pointer и --no-pointer исключают друг друга</translation>
    </message>
    <message>
        <source>--path needs a file name</source>
        <translation>--path требует имя файла</translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <translation>неизвестный параметр: %1</translation>
    </message>
    <message>
        <source>the running Zorvane gave no answer</source>
        <translation>запущенный Zorvane не ответил</translation>
    </message>
    <message>
        <source>Usage: zorvane [--capture-region]
       zorvane capture region|full|window|active|last|scroll [options]
       zorvane open FILE...
       zorvane text [--lang CODES] FILE|-
       zorvane show
       zorvane --version

Without a command Zorvane starts in the system tray.

Commands:
  capture  take a picture (modes and options below)
  open     open pictures or projects in the editor
  text     print the text read from a picture (- reads standard input)
  show     show Zorvane&apos;s window

Capture modes:
  region   select a region (a click takes the whole desktop)
  full     the whole desktop
  window   click a window to take it with its frame
  active   the window that has the focus
  last     the region selected last time
  scroll   scroll the window under the pointer (or --region) to
           its end and join what it shows into one tall picture;
           Escape or the Stop button ends it with what it has

Options:
  --delay MS      wait MS milliseconds before the capture
  --pointer       draw the mouse pointer into the picture
  --no-pointer    leave the mouse pointer out
  --region X,Y,W,H  the part of the desktop to scroll (scroll only)
  --raw           write the PNG picture to standard output
  --path FILE     save the PNG picture to FILE
  --clipboard     copy the picture to the clipboard
  --upload        upload the picture and print its link
  --password PW   protect the upload with PW (&quot;&quot; for none); the
                  command never asks, and when the settings ask
                  for a password for each upload it is needed
  --pin           pin the picture on the desktop
  --save          save the picture to the save folder under the
                  file name pattern and print its path
  --edit          open the picture in the editor

Without an output option the picture goes where the settings&apos;
&quot;After a capture&quot; says (the editor unless changed).

A running Zorvane does the capture; without one this command does it.
Exit status: 0 done, 1 cancelled, 2 error.
</source>
        <translation>Использование: zorvane [--capture-region]
       zorvane capture region|full|window|active|last|scroll [параметры]
       zorvane open ФАЙЛ...
       zorvane text [--lang КОДЫ] ФАЙЛ|-
       zorvane show
       zorvane --version

Без команды Zorvane запускается в системном лотке.

Команды:
  capture  сделать снимок (режимы и параметры ниже)
  open     открыть изображения или проекты в редакторе
  text     вывести текст, распознанный на изображении (- читает стандартный ввод)
  show     показать окно Zorvane

Режимы снимка:
  region   выделить область (щелчок снимает весь рабочий стол)
  full     весь рабочий стол
  window   щёлкнуть окно, чтобы снять его вместе с рамкой
  active   окно, находящееся в фокусе
  last     область, выделенная в прошлый раз
  scroll   прокрутить окно под указателем (или --region) до конца
           и соединить показанное в один длинный снимок;
           Escape или кнопка «Стоп» завершают его с тем, что уже снято

Параметры:
  --delay MS      подождать MS миллисекунд перед снимком
  --pointer       нарисовать указатель мыши на снимке
  --no-pointer    не включать указатель мыши
  --region X,Y,W,H  часть рабочего стола для прокрутки (только scroll)
  --raw           записать снимок PNG в стандартный вывод
  --path FILE     сохранить снимок PNG в файл FILE
  --clipboard     скопировать снимок в буфер обмена
  --upload        загрузить снимок и вывести ссылку
  --password PW   защитить загрузку паролем PW (&quot;&quot; — без пароля); команда
                  ничего не спрашивает, а если в настройках включён запрос
                  пароля для каждой загрузки, этот параметр обязателен
  --pin           закрепить снимок на рабочем столе
  --save          сохранить снимок в папку для снимков по шаблону
                  имени файла и вывести его путь
  --edit          открыть снимок в редакторе

Без параметров вывода снимок идёт туда, куда указывает настройка
«После снимка» (в редактор, если не изменена).

Снимок делает запущенный Zorvane; если его нет, снимок делает эта команда.
Код выхода: 0 готово, 1 отменено, 2 ошибка.
</translation>
    </message>
    <message>
        <source>--password needs a password (&quot;&quot; for none)</source>
        <translation>--password требует пароль (&quot;&quot; — без пароля)</translation>
    </message>
    <message>
        <source>--password goes with --upload</source>
        <translation>--password используется только с --upload</translation>
    </message>
    <message>
        <source>--region needs X,Y,WIDTH,HEIGHT with a positive size</source>
        <translation>--region требует X,Y,ШИРИНА,ВЫСОТА с положительным размером</translation>
    </message>
    <message>
        <source>--region goes with scroll</source>
        <translation>--region используется вместе со scroll</translation>
    </message>
</context>
<context>
    <name>PinWindow</name>
    <message>
        <source>Zorvane Pin</source>
        <translation>Zorvane — закреплённый снимок</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Сохранить...</translation>
    </message>
    <message>
        <source>&amp;Opacity</source>
        <translation>&amp;Непрозрачность</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Закрыть</translation>
    </message>
</context>
<context>
    <name>CaptureJobServer</name>
    <message>
        <source>the upload failed</source>
        <translation>загрузка не удалась</translation>
    </message>
</context>
<context>
    <name>HistoryKeeper</name>
    <message>
        <source>this picture</source>
        <translation>этот снимок</translation>
    </message>
</context>
<context>
    <name>DesktopNotices</name>
    <message>
        <source>Link copied</source>
        <translation>Ссылка скопирована</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Copy again</source>
        <translation>Скопировать снова</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Сохранено в %1</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Press %1 to capture a region, %2 for the whole screen, or click the tray icon.</source>
        <translation>Zorvane в системном лотке. Нажмите %1, чтобы снять область, %2 — весь экран, или щёлкните значок в лотке.</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Press %1 or click the tray icon to capture a region.</source>
        <translation>Zorvane в системном лотке. Нажмите %1 или щёлкните значок в лотке, чтобы снять область.</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Click the tray icon to capture a region, or press %1 for the whole screen.</source>
        <translation>Zorvane в системном лотке. Щёлкните значок в лотке, чтобы снять область, или нажмите %1 — весь экран.</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Click the tray icon to capture a region.</source>
        <translation>Zorvane в системном лотке. Щёлкните значок в лотке, чтобы снять область.</translation>
    </message>
    <message>
        <source>The picture you were editing was kept in the history.</source>
        <translation>Изображение, которое вы редактировали, сохранено в истории.</translation>
    </message>
    <message>
        <source>Zorvane&apos;s window has every capture: this desktop shows no tray icons.</source>
        <translation>В окне Zorvane есть все виды снимков: эта среда не показывает значки в трее.</translation>
    </message>
    <message>
        <source>Press %1 to capture a region, %2 for the whole screen.</source>
        <translation>Нажмите %1 для снимка области, %2 — для всего экрана.</translation>
    </message>
    <message>
        <source>Press %1 to capture a region.</source>
        <translation>Нажмите %1 для снимка области.</translation>
    </message>
    <message>
        <source>Press %1 for the whole screen.</source>
        <translation>Нажмите %1 для снимка всего экрана.</translation>
    </message>
    <message>
        <source>To capture with keys, set them up in Settings, on the Hot Keys tab.</source>
        <translation>Чтобы делать снимки клавишами, настройте их в настройках на вкладке «Горячие клавиши».</translation>
    </message>
</context>
<context>
    <name>PortalScreenSource</name>
    <message>
        <source>The desktop&apos;s screenshot could not be read.</source>
        <translation>Не удалось прочитать снимок экрана, полученный от рабочего стола.</translation>
    </message>
    <message>
        <source>The desktop refused the screenshot (it was cancelled or is not allowed).</source>
        <translation>Рабочий стол отказал в снимке экрана (он отменён или не разрешён).</translation>
    </message>
    <message>
        <source>The desktop offers no screenshots to programs: the xdg-desktop-portal service is missing or does not answer.</source>
        <translation>Рабочий стол не даёт программам делать снимки экрана: служба xdg-desktop-portal отсутствует или не отвечает.</translation>
    </message>
    <message>
        <source>The desktop did not answer the screenshot request.</source>
        <translation>Рабочий стол не ответил на запрос снимка экрана.</translation>
    </message>
    <message>
        <source>The desktop could not take the screenshot.</source>
        <translation>Рабочему столу не удалось сделать снимок экрана.</translation>
    </message>
    <message>
        <source>The desktop portal runs but offers no screenshots on this desktop: its backend for this desktop is missing. On sway and other wlroots desktops install xdg-desktop-portal-wlr and xdg-desktop-portal-gtk, then log in again.</source>
        <translation>Портал рабочего стола запущен, но не даёт снимков экрана в этом окружении: для него нет нужного модуля. В sway и других окружениях на wlroots установите xdg-desktop-portal-wlr и xdg-desktop-portal-gtk, затем войдите в систему заново.</translation>
    </message>
</context>
<context>
    <name>PortalScreenCast</name>
    <message>
        <source>The desktop refused the screen recording (it was cancelled or is not allowed).</source>
        <translation>Рабочий стол отказал в записи экрана (она отменена или не разрешена).</translation>
    </message>
    <message>
        <source>The desktop offers no screen recording to programs: the xdg-desktop-portal service is missing or does not answer.</source>
        <translation>Рабочий стол не даёт программам записывать экран: служба xdg-desktop-portal отсутствует или не отвечает.</translation>
    </message>
    <message>
        <source>The desktop could not start the screen recording.</source>
        <translation>Рабочему столу не удалось начать запись экрана.</translation>
    </message>
    <message>
        <source>The desktop could not start the screen recording: xdg-desktop-portal-wlr found no screen format it can share. It needs the compositor to draw with a graphics card (it cannot record a desktop drawn in software, as in a virtual machine without graphics acceleration).</source>
        <translation>Рабочий стол не смог начать запись экрана: xdg-desktop-portal-wlr не нашёл формата экрана, который может передать. Для этого композитор должен рисовать с помощью видеокарты (рабочий стол, нарисованный программно, например в виртуальной машине без графического ускорения, записать нельзя).</translation>
    </message>
</context>
<context>
    <name>PipeWireRecorder</name>
    <message>
        <source>Can&apos;t find %1, recording is not possible.</source>
        <translation>Не удалось найти %1, запись невозможна.</translation>
    </message>
</context>
<context>
    <name>UploadersBox</name>
    <message>
        <source>%1 (built in)</source>
        <translation>%1 (встроенный)</translation>
    </message>
    <message>
        <source>%1 cannot be used:
%2</source>
        <translation>%1 нельзя использовать:
%2</translation>
    </message>
    <message>
        <source>Files go to:</source>
        <translation>Файлы отправлять в:</translation>
    </message>
    <message>
        <source>Images go to:</source>
        <translation>Изображения отправлять в:</translation>
    </message>
    <message>
        <source>Import uploader</source>
        <translation>Импорт загрузчика</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Импорт...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Upload destinations</source>
        <translation>Куда загружать</translation>
    </message>
    <message>
        <source>Uploader files (*.sxcu);;All files (*)</source>
        <translation>Файлы загрузчиков (*.sxcu);;Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>UploaderRequest</name>
    <message>
        <source>The answer gave no link (HTTP %1).</source>
        <translation>В ответе нет ссылки (HTTP %1).</translation>
    </message>
    <message>
        <source>The answer is larger than %1 MB and was not read.</source>
        <translation>Ответ больше %1 МБ и не был прочитан.</translation>
    </message>
</context>
<context>
    <name>UploaderSyntax</name>
    <message>
        <source>%1 asks for text that an image or file upload does not have</source>
        <translation>%1 запрашивает текст, которого нет при загрузке изображения или файла</translation>
    </message>
    <message>
        <source>%1 is not a known placeholder</source>
        <translation>%1 — неизвестная подстановка</translation>
    </message>
    <message>
        <source>%1 needs a pattern and at most a group</source>
        <translation>%1 требует шаблон и не более одной группы</translation>
    </message>
    <message>
        <source>%1 needs at least one choice</source>
        <translation>%1 требует хотя бы один вариант</translation>
    </message>
    <message>
        <source>%1 needs exactly one argument</source>
        <translation>%1 требует ровно один аргумент</translation>
    </message>
    <message>
        <source>%1 reads the answer and cannot be sent</source>
        <translation>%1 читает ответ и не может быть отправлена</translation>
    </message>
    <message>
        <source>%1 takes no argument</source>
        <translation>%1 не принимает аргументов</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>&quot;{&quot; without its &quot;}&quot; in %1</source>
        <translation>«{» без «}» в %1</translation>
    </message>
    <message>
        <source>a placeholder inside another one (%1) is not supported</source>
        <translation>подстановка внутри другой (%1) не поддерживается</translation>
    </message>
    <message>
        <source>the older $…$ placeholders in %1 are not supported</source>
        <translation>старые подстановки $…$ в %1 не поддерживаются</translation>
    </message>
</context>
<context>
    <name>UploaderFile</name>
    <message>
        <source>%1 &quot;%2&quot; must be a text</source>
        <translation>%1 «%2» должно быть текстом</translation>
    </message>
    <message>
        <source>%1 is not a part of uploader files that Zorvane knows</source>
        <translation>%1 — неизвестная Zorvane часть файла загрузчика</translation>
    </message>
    <message>
        <source>%1 must be a text</source>
        <translation>%1 должно быть текстом</translation>
    </message>
    <message>
        <source>%1 must be an object of names and texts</source>
        <translation>%1 должно быть объектом из имён и текстов</translation>
    </message>
    <message>
        <source>Arguments cannot be sent with Body &quot;Binary&quot; (the file is the body)</source>
        <translation>Arguments нельзя отправить с Body «Binary» (тело запроса — сам файл)</translation>
    </message>
    <message>
        <source>Body &quot;%1&quot; is not known</source>
        <translation>Body «%1» неизвестен</translation>
    </message>
    <message>
        <source>Body &quot;%1&quot; sends no file (it is for text uploaders and link shorteners): use MultipartFormData or Binary</source>
        <translation>Body «%1» не отправляет файл (он для загрузчиков текста и сокращателей ссылок): используйте MultipartFormData или Binary</translation>
    </message>
    <message>
        <source>Data (a JSON or XML body) is not supported</source>
        <translation>Data (тело JSON или XML) не поддерживается</translation>
    </message>
    <message>
        <source>DestinationType &quot;%1&quot;: only image and file uploaders are supported</source>
        <translation>DestinationType «%1»: поддерживаются только загрузчики изображений и файлов</translation>
    </message>
    <message>
        <source>FileFormName is missing: the form field that carries the file</source>
        <translation>Нет FileFormName: поля формы, в котором передаётся файл</translation>
    </message>
    <message>
        <source>RegexList (the older $regex$ placeholders) is not supported</source>
        <translation>RegexList (старые подстановки $regex$) не поддерживается</translation>
    </message>
    <message>
        <source>RequestMethod &quot;%1&quot; cannot carry a file: POST, PUT or PATCH</source>
        <translation>RequestMethod «%1» не может передать файл: POST, PUT или PATCH</translation>
    </message>
    <message>
        <source>RequestURL &quot;%1&quot; is not an http or https address</source>
        <translation>RequestURL «%1» — не адрес http или https</translation>
    </message>
    <message>
        <source>RequestURL is missing</source>
        <translation>Нет RequestURL</translation>
    </message>
    <message>
        <source>ResponseType &quot;%1&quot; is not supported: only &quot;Text&quot;</source>
        <translation>ResponseType «%1» не поддерживается: только «Text»</translation>
    </message>
    <message>
        <source>header &quot;%1&quot; holds a line break</source>
        <translation>заголовок «%1» содержит перевод строки</translation>
    </message>
    <message>
        <source>header name &quot;%1&quot; is not valid</source>
        <translation>недопустимое имя заголовка «%1»</translation>
    </message>
    <message>
        <source>not a JSON file: %1 at byte %2</source>
        <translation>не файл JSON: %1 в байте %2</translation>
    </message>
    <message>
        <source>not an uploader: the file must hold one JSON object</source>
        <translation>не загрузчик: файл должен содержать один объект JSON</translation>
    </message>
    <message>
        <source>the file is too large for an uploader file</source>
        <translation>файл слишком велик для файла загрузчика</translation>
    </message>
    <message>
        <source>the header Content-Length is the body&apos;s own</source>
        <translation>заголовок Content-Length задаётся самим телом запроса</translation>
    </message>
    <message>
        <source>the header Content-Type cannot be set for MultipartFormData (the form names its own)</source>
        <translation>заголовок Content-Type нельзя задать для MultipartFormData (форма задаёт свой)</translation>
    </message>
    <message>
        <source>more than %1 placeholders</source>
        <translation>больше %1 подстановок</translation>
    </message>
    <message>
        <source>problems not listed: %1</source>
        <translation>не показано проблем: %1</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
    <message>
        <source>Open the folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) kept on this computer</source>
        <translation>
            <numerusform>%n снимок хранится на этом компьютере</numerusform>
            <numerusform>%n снимка хранятся на этом компьютере</numerusform>
            <numerusform>%n снимков хранится на этом компьютере</numerusform>
        </translation>
    </message>
    <message>
        <source>copied</source>
        <translation>скопирован</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>сохранён</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>загружен</translation>
    </message>
    <message>
        <source>external editor</source>
        <translation>внешний редактор</translation>
    </message>
    <message>
        <source>discarded</source>
        <translation>отброшен</translation>
    </message>
    <message>
        <source>kept unsaved</source>
        <translation>отложен без сохранения</translation>
    </message>
    <message>
        <source>%1 x %2, %3</source>
        <translation>%1 x %2, %3</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Закрепить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>%1 Files (*.%2);;All Files (*)</source>
        <translation>Файлы %1 (*.%2);;Все файлы (*)</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1:
%2</source>
        <translation>Не удалось сохранить снимок в %1:
%2</translation>
    </message>
    <message>
        <source>Delete this picture from the history?</source>
        <translation>Удалить этот снимок из истории?</translation>
    </message>
</context>
<context>
    <name>ProjectFile</name>
    <message>
        <source>more than %1 MB of annotations</source>
        <translation>более %1 МБ аннотаций</translation>
    </message>
    <message>
        <source>The project %1 is larger than Zorvane can open: %2.</source>
        <translation>Проект %1 больше, чем Zorvane может открыть: %2.</translation>
    </message>
    <message>
        <source>a picture of %1 × %2 pixels</source>
        <translation>изображение %1 × %2 пикселей</translation>
    </message>
    <message>
        <source>%1 points in its drawings</source>
        <translation>%1 точек в рисунках</translation>
    </message>
    <message>
        <source>%1 characters of text</source>
        <translation>%1 символов текста</translation>
    </message>
    <message>
        <source>The project could not be put together.</source>
        <translation>Не удалось собрать проект.</translation>
    </message>
    <message>
        <source>The project %1 could not be opened:
%2</source>
        <translation>Не удалось открыть проект %1:
%2</translation>
    </message>
    <message>
        <source>The file %1 is not a Zorvane project or it is damaged.</source>
        <translation>Файл %1 не является проектом Zorvane или повреждён.</translation>
    </message>
    <message>
        <source>The project %1 was made by a newer version of Zorvane (project format %2); this version opens projects up to format %3. Update Zorvane to open it.</source>
        <translation>Проект %1 создан более новой версией Zorvane (формат проекта %2); эта версия открывает проекты до формата %3. Обновите Zorvane, чтобы открыть его.</translation>
    </message>
</context>
<context>
    <name>WindowCoordinator</name>
    <message>
        <source>Zorvane</source>
        <translation>Zorvane</translation>
    </message>
    <message>
        <source>The copied picture leaves the clipboard when Zorvane quits: no clipboard manager runs to keep it. Quit anyway?</source>
        <translation>Скопированный снимок пропадёт из буфера обмена при выходе из Zorvane: нет менеджера буфера обмена, который бы его сохранил. Всё равно выйти?</translation>
    </message>
</context>
<context>
    <name>RecognitionLanguages</name>
    <message>
        <source>English</source>
        <translation>Английский</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Немецкий</translation>
    </message>
    <message>
        <source>No language data for text recognition is installed. Install the Debian package %1.</source>
        <translation>Данные языков для распознавания текста не установлены. Установите пакет Debian %1.</translation>
    </message>
    <message>
        <source>The language data chosen for text recognition is not installed. Install the Debian package %1, or choose other languages in Settings.</source>
        <translation>Данные выбранных языков для распознавания текста не установлены. Установите пакет Debian %1 или выберите другие языки в настройках.</translation>
    </message>
</context>
<context>
    <name>TextRecognition</name>
    <message>
        <source>The language data for text recognition could not be loaded from %1. Reinstall the Debian package %2.</source>
        <translation>Не удалось загрузить данные языков для распознавания текста из %1. Переустановите пакет Debian %2.</translation>
    </message>
    <message>
        <source>The picture is empty.</source>
        <translation>Изображение пустое.</translation>
    </message>
    <message>
        <source>The text reader %1 could not be loaded: %2</source>
        <translation>Не удалось загрузить модуль распознавания %1: %2</translation>
    </message>
</context>
<context>
    <name>TextLanguagesBox</name>
    <message>
        <source>Languages of Capture text</source>
        <translation>Языки для «Захватить текст»</translation>
    </message>
</context>
<context>
    <name>RecognitionProgress</name>
    <message>
        <source>Reading text</source>
        <translation>Чтение текста</translation>
    </message>
    <message>
        <source>Reading text...</source>
        <translation>Чтение текста...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TextCapture</name>
    <message>
        <source>No text was found in the picture.</source>
        <translation>На изображении не найден текст.</translation>
    </message>
    <message>
        <source>Text copied: %1</source>
        <translation>Текст скопирован: %1</translation>
    </message>
    <message>
        <source>Click here to open %1</source>
        <translation>Нажмите здесь, чтобы открыть %1</translation>
    </message>
</context>
<context>
    <name>TextCli</name>
    <message>
        <source>--lang needs language codes</source>
        <translation>--lang требует коды языков</translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <translation>неизвестный параметр: %1</translation>
    </message>
    <message>
        <source>text needs a picture file, or - for standard input</source>
        <translation>text требует файл изображения или - для стандартного ввода</translation>
    </message>
    <message>
        <source>cannot read a picture from %1</source>
        <translation>не удаётся прочитать изображение из %1</translation>
    </message>
    <message>
        <source>Usage: zorvane text [--lang CODES] FILE|-

Prints the QR and bar codes, then the text, read from the picture FILE
(- reads it from standard input).

  --lang CODES   the languages of the text, e.g. eng+rus+deu (default: as
                 chosen in Settings)

Exit status: 0 done, 2 error.
</source>
        <translation>Использование: zorvane text [--lang КОДЫ] ФАЙЛ|-

Выводит QR- и штрихкоды, затем текст, прочитанные из изображения ФАЙЛ
(- читает его со стандартного ввода).

  --lang КОДЫ    языки текста, например eng+rus+deu (по умолчанию: как
                 выбрано в настройках)

Код выхода: 0 готово, 2 ошибка.
</translation>
    </message>
</context>
<context>
    <name>FileNamePattern</name>
    <message>
        <source>The file name pattern is empty.</source>
        <translation>Шаблон имени файла пуст.</translation>
    </message>
    <message>
        <source>A file name pattern cannot contain / or \.</source>
        <translation>Шаблон имени файла не может содержать / или \.</translation>
    </message>
    <message>
        <source>A file name pattern cannot contain control characters.</source>
        <translation>Шаблон имени файла не может содержать управляющие символы.</translation>
    </message>
    <message>
        <source>The file name pattern gives no usable name.</source>
        <translation>Шаблон имени файла не даёт пригодного имени.</translation>
    </message>
    <message>
        <source>The file name pattern is too long.</source>
        <translation>Шаблон имени файла слишком длинный.</translation>
    </message>
</context>
<context>
    <name>PictureSaver</name>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Не удалось создать папку %1.</translation>
    </message>
    <message>
        <source>The folder %1 already has a file named %2; it was left as it is. Add {n} to the file name pattern to number the pictures.</source>
        <translation>В папке %1 уже есть файл %2; он оставлен как есть. Добавьте {n} в шаблон имени файла, чтобы нумеровать снимки.</translation>
    </message>
    <message>
        <source>There is no picture.</source>
        <translation>Снимка нет.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Папка не существует.</translation>
    </message>
    <message>
        <source>The folder cannot be written to.</source>
        <translation>В папку нельзя записывать.</translation>
    </message>
    <message>
        <source>A file named %1 is there already; it was left as it is.</source>
        <translation>Файл %1 там уже есть; он оставлен как есть.</translation>
    </message>
    <message>
        <source>The picture could not be encoded.</source>
        <translation>Не удалось закодировать снимок.</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1:
%2</source>
        <translation>Не удалось сохранить снимок в %1:
%2</translation>
    </message>
    <message>
        <source>This system cannot write %1 pictures (the Qt image format plugins are missing).</source>
        <translation>Эта система не может записывать снимки %1 (нет модулей форматов изображений Qt).</translation>
    </message>
</context>
<context>
    <name>AfterCapture</name>
    <message>
        <source>this picture</source>
        <translation>этот снимок</translation>
    </message>
</context>
<context>
    <name>SavingPage</name>
    <message>
        <source>Choose the folder for pictures</source>
        <translation>Выберите папку для снимков</translation>
    </message>
    <message>
        <source>Window title</source>
        <translation>Заголовок окна</translation>
    </message>
    <message>
        <source>For example: %1</source>
        <translation>Например: %1</translation>
    </message>
    <message>
        <source>Save to:</source>
        <translation>Сохранять в:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Выбрать...</translation>
    </message>
    <message>
        <source>File names:</source>
        <translation>Имена файлов:</translation>
    </message>
    <message>
        <source>%Y year, %m month, %d day, %H hour, %M minute, %S second,
{title} window title, {w} width, {h} height,
{n} a number that never replaces a file</source>
        <translation>%Y год, %m месяц, %d день, %H час, %M минута, %S секунда,
{title} заголовок окна, {w} ширина, {h} высота,
{n} номер, который никогда не заменяет файл</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Формат:</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Качество:</translation>
    </message>
    <message>
        <source>Ctrl+S saves without asking (Ctrl+Shift+S asks)</source>
        <translation>Ctrl+S сохраняет без вопроса (Ctrl+Shift+S спрашивает)</translation>
    </message>
    <message>
        <source>Close the editor after saving</source>
        <translation>Закрывать редактор после сохранения</translation>
    </message>
    <message>
        <source>After a capture</source>
        <translation>После снимка</translation>
    </message>
    <message>
        <source>Open the editor</source>
        <translation>Открыть редактор</translation>
    </message>
    <message>
        <source>Copy to the clipboard</source>
        <translation>Копировать в буфер обмена</translation>
    </message>
    <message>
        <source>Save to the folder</source>
        <translation>Сохранить в папку</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Scrolling captures up to:</source>
        <translation>Снимки с прокруткой до:</translation>
    </message>
    <message>
        <source> px</source>
        <translation> пикс.</translation>
    </message>
</context>
<context>
    <name>AreaFrameWindow</name>
    <message>
        <source>Recorded area</source>
        <translation>Записываемая область</translation>
    </message>
</context>
<context>
    <name>EditorRecovery</name>
    <message>
        <source>Zorvane did not close properly: the picture you were editing is back in the editor.</source>
        <translation>Zorvane завершился некорректно: изображение, которое вы редактировали, снова в редакторе.</translation>
    </message>
    <message>
        <source>Zorvane did not close properly: the picture you were editing is back in the editor. The other recovered pictures follow once it is saved, copied, uploaded or closed.</source>
        <translation>Zorvane завершился некорректно: изображение, которое вы редактировали, снова в редакторе. Остальные восстановленные изображения откроются, когда оно будет сохранено, скопировано, загружено или закрыто.</translation>
    </message>
    <message>
        <source>A picture kept from the last session could not be recovered and was removed: %1</source>
        <translation>Изображение, сохранённое в прошлом сеансе, не удалось восстановить, и оно было удалено: %1</translation>
    </message>
    <message>
        <source>A picture kept from the last session could not be recovered: %1 It was moved to %2.</source>
        <translation>Изображение, сохранённое в прошлом сеансе, не удалось восстановить: %1 Оно перемещено в %2.</translation>
    </message>
</context>
<context>
    <name>VideoEntry</name>
    <message>
        <source>Zorvane did not close properly: the recording you were making was kept up to its last second. Save or upload it from the recorder.</source>
        <translation>Zorvane не был закрыт правильно: запись, которую вы делали, сохранена до последней секунды. Сохраните или загрузите её из окна записи.</translation>
    </message>
    <message>
        <source>Recording video needs a Zorvane account: sign in or register here.</source>
        <translation>Для записи видео нужна учётная запись Zorvane: войдите или зарегистрируйтесь здесь.</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>&amp;Show password</source>
        <translation>&amp;Показать пароль</translation>
    </message>
</context>
<context>
    <name>HomeWindow</name>
    <message>
        <source>Zorvane Capture</source>
        <translation>Zorvane: снимки</translation>
    </message>
    <message>
        <source>Quit Zorvane?</source>
        <translation>Выйти из Zorvane?</translation>
    </message>
    <message>
        <source>There is no tray icon on this desktop: closing this window quits Zorvane, and its capture hotkeys stop working. Quit Zorvane?</source>
        <translation>На этом рабочем столе нет значка в трее: закрытие этого окна завершает Zorvane, и горячие клавиши снимков перестают работать. Выйти из Zorvane?</translation>
    </message>
</context>
<context>
    <name>AllFilesEntry</name>
    <message>
        <source>Your uploads are kept with your Zorvane account: sign in or register to see them.</source>
        <translation>Ваши загрузки хранятся в вашей учётной записи Zorvane: войдите или зарегистрируйтесь, чтобы их увидеть.</translation>
    </message>
</context>
<context>
    <name>SelectRegionLabel</name>
    <message>
        <source>Enter - accept, Esc - cancel</source>
        <translation>Enter — принять, Esc — отменить</translation>
    </message>
</context>
<context>
    <name>ZoomBar</name>
    <message>
        <source>Zoom out (Ctrl+-)</source>
        <translation>Уменьшить (Ctrl+-)</translation>
    </message>
    <message>
        <source>Zoom in (Ctrl++)</source>
        <translation>Увеличить (Ctrl++)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Вписать</translation>
    </message>
    <message>
        <source>The whole picture in the window (Ctrl+0)</source>
        <translation>Весь снимок в окне (Ctrl+0)</translation>
    </message>
    <message>
        <source>Actual size (Ctrl+1)</source>
        <translation>Исходный размер (Ctrl+1)</translation>
    </message>
</context>
<context>
    <name>ImageLabel</name>
    <message>
        <source>No preview</source>
        <translation>Нет превью</translation>
    </message>
</context>
<context>
    <name>LanguageSwitcher</name>
    <message>
        <source>The translation &quot;%1&quot; cannot be read, so the language stays as it was. Reinstalling Zorvane brings it back.</source>
        <translation>Не удалось прочитать перевод &quot;%1&quot;, поэтому язык остаётся прежним. Переустановка Zorvane восстановит его.</translation>
    </message>
</context>
<context>
    <name>DesktopShortcuts</name>
    <message>
        <source>Zorvane: capture a region</source>
        <translation>Zorvane: снимок области</translation>
    </message>
    <message>
        <source>Zorvane: capture the full screen</source>
        <translation>Zorvane: снимок всего экрана</translation>
    </message>
    <message>
        <source>Zorvane: capture the last region</source>
        <translation>Zorvane: снимок последней области</translation>
    </message>
    <message>
        <source>gsettings is not installed.</source>
        <translation>gsettings не установлен.</translation>
    </message>
</context>
<context>
    <name>ScrollCapture</name>
    <message>
        <source>The screen could not be read.</source>
        <translation>Не удалось прочитать экран.</translation>
    </message>
    <message>
        <source>The content moved too far to be joined without a gap: the picture ends where it was certain.</source>
        <translation>Содержимое сдвинулось слишком далеко, чтобы соединить его без пропуска: снимок заканчивается там, где всё было точно.</translation>
    </message>
    <message>
        <source>The picture reached its height limit.</source>
        <translation>Снимок достиг предельной высоты.</translation>
    </message>
</context>
<context>
    <name>ScrollCaptureBar</name>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Scrolling capture</source>
        <translation>Снимок с прокруткой</translation>
    </message>
    <message numerus="yes">
        <source>%n px taken</source>
        <translation>
            <numerusform>снято %n пиксель</numerusform>
            <numerusform>снято %n пикселя</numerusform>
            <numerusform>снято %n пикселей</numerusform>
        </translation>
    </message>
    <message>
        <source>Scroll the view slowly now.</source>
        <translation>Теперь медленно прокручивайте содержимое.</translation>
    </message>
</context>
<context>
    <name>ManualScrollCapture</name>
    <message>
        <source>The view moved too far between two frames (or back up) to be joined without a gap: the picture ends where it was certain.</source>
        <translation>Между двумя кадрами содержимое сдвинулось слишком далеко (или назад вверх), чтобы склеить их без пропуска: снимок заканчивается там, где он был достоверен.</translation>
    </message>
</context>
<context>
    <name>ScreenCastFrames</name>
    <message>
        <source>gst-launch-1.0 could not be started, so the screen cannot be watched.</source>
        <translation>Не удалось запустить gst-launch-1.0, поэтому следить за экраном невозможно.</translation>
    </message>
    <message>
        <source>Can&apos;t find gst-launch-1.0, so the screen cannot be watched.</source>
        <translation>Не найден gst-launch-1.0, поэтому следить за экраном невозможно.</translation>
    </message>
    <message>
        <source>The shared screen does not show the chosen region.</source>
        <translation>На предоставленном экране нет выбранной области.</translation>
    </message>
    <message>
        <source>The screen cast ended.</source>
        <translation>Трансляция экрана прервалась.</translation>
    </message>
    <message>
        <source>The screen cast ended: %1</source>
        <translation>Трансляция экрана прервалась: %1</translation>
    </message>
</context>
<context>
    <name>SoundServer</name>
    <message>
        <source>Can&apos;t find pactl (package pulseaudio-utils), recording sound is not possible.</source>
        <translation>Не найден pactl (пакет pulseaudio-utils), запись звука невозможна.</translation>
    </message>
    <message>
        <source>No sound server answers, so the recording can&apos;t have sound. Start the desktop&apos;s sound service, or choose no sound under Settings → Video.</source>
        <translation>Звуковой сервер не отвечает, поэтому запись не может быть со звуком. Запустите звуковую службу рабочего стола или выберите «Без звука» в Настройки → Видео.</translation>
    </message>
    <message>
        <source>The sound server has no output whose sound could be recorded.</source>
        <translation>У звукового сервера нет выхода, звук которого можно записать.</translation>
    </message>
    <message>
        <source>The sound server has no microphone.</source>
        <translation>У звукового сервера нет микрофона.</translation>
    </message>
    <message>
        <source>The microphone &quot;%1&quot; is not there any more. Connect it, or choose another one under Settings → Video.</source>
        <translation>Микрофона «%1» больше нет. Подключите его или выберите другой в Настройки → Видео.</translation>
    </message>
</context>
<context>
    <name>VideoPage</name>
    <message>
        <source>The default microphone</source>
        <translation>Микрофон по умолчанию</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (не подключён)</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Record:</source>
        <translation>Записывать:</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Без звука</translation>
    </message>
    <message>
        <source>The desktop&apos;s sound</source>
        <translation>Звук рабочего стола</translation>
    </message>
    <message>
        <source>The microphone</source>
        <translation>Микрофон</translation>
    </message>
    <message>
        <source>The desktop&apos;s sound and the microphone</source>
        <translation>Звук рабочего стола и микрофон</translation>
    </message>
    <message>
        <source>Microphone:</source>
        <translation>Микрофон:</translation>
    </message>
    <message>
        <source>A GIF has no sound: choose MP4 in the recorder to record sound.</source>
        <translation>В GIF нет звука: чтобы записать звук, выберите MP4 в окне записи.</translation>
    </message>
</context>
<context>
    <name>ScreenshotPermission</name>
    <message>
        <source>GNOME asks whether Zorvane may take screenshots</source>
        <translation>GNOME спрашивает, можно ли Zorvane делать снимки экрана</translation>
    </message>
    <message>
        <source>The question &quot;Allow Applications to Take Screenshots?&quot; comes from Zorvane&apos;s capture. Choose Allow: GNOME remembers it and does not ask again.</source>
        <translation>Вопрос GNOME, можно ли приложениям делать снимки экрана, задан из-за снимка Zorvane. Выберите «Разрешить»: GNOME запомнит ответ и больше не спросит.</translation>
    </message>
    <message>
        <source>GNOME refused the screenshot: its question &quot;Allow Applications to Take Screenshots?&quot; was answered Deny. The next capture asks again; choose Allow there.</source>
        <translation>GNOME отказал в снимке экрана: на его вопрос, можно ли приложениям делать снимки экрана, ответили «Запретить». Следующий снимок спросит снова; выберите «Разрешить».</translation>
    </message>
</context>
</TS>
