// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/catalogue.h"

namespace messages {

// Returns the page texts that catalogue() in messages.cpp merges into say's lookup table, once, on
// first use. Each entry is read as first, the English key, and second, its translations, Russian
// then German as in the answer table. A key must equal, character for character, the English text
// a page passes to say, including punctuation and "{n}" marks; otherwise say finds nothing and the
// page shows English. Because catalogue() merges with emplace, a key already among the answer
// texts, or repeated in this list, keeps the first translation seen.
const std::vector<CatalogueEntry>& pageTexts()
{
    // The vector is a function-local static, built once on the first call and kept until the
    // program ends, so the returned reference stays valid. Translations may move the numbered
    // marks but must keep their numbers: say("de", "Delete {1}", {"a.png"}) fills "{1} löschen"
    // and gives "a.png löschen", while say("ru", "Error {1}", {"404"}) gives "Ошибка 404". A mark
    // left out of a translation drops that argument. A number larger than the count of arguments
    // stays in the text as written, since fill only replaces 1 to args.size().
    static const std::vector<CatalogueEntry> texts = {
        // Every page.
        {"Self-hosted Zorvane Cloud server",
         {"Собственный сервер Zorvane Cloud", "Selbst betriebener Zorvane-Cloud-Server"}},
        {"Error {1}", {"Ошибка {1}", "Fehler {1}"}},
        {"E-mail", {"Эл. почта", "E-Mail"}},
        {"Password", {"Пароль", "Passwort"}},
        // Errors of the site and of requests refused before a route.
        {"The form could not be read.",
         {"Не удалось прочитать форму.", "Das Formular konnte nicht gelesen werden."}},
        {"Forms are accepted from this site only.",
         {"Формы принимаются только с этого сайта.",
          "Formulare werden nur von dieser Website angenommen."}},
        {"No key could be made. Try again.",
         {"Не удалось создать ключ. Попробуйте ещё раз.",
          "Es konnte kein Schlüssel erzeugt werden. Versuchen Sie es erneut."}},
        {"No code could be made. Try again.",
         {"Не удалось создать код. Попробуйте ещё раз.",
          "Es konnte kein Code erzeugt werden. Versuchen Sie es erneut."}},
        {"The return address (redirect_uri) is longer than {1} bytes.",
         {"Адрес возврата (redirect_uri) длиннее {1} байт.",
          "Die Rücksprungadresse (redirect_uri) ist länger als {1} Bytes."}},
        {"The request is malformed.", {"Запрос составлен неверно.", "Die Anfrage ist fehlerhaft."}},
        {"Nothing here.", {"Здесь ничего нет.", "Hier ist nichts."}},
        {"This method is not allowed here.",
         {"Этот метод здесь не разрешён.", "Diese Methode ist hier nicht erlaubt."}},
        {"The request body is too large.",
         {"Тело запроса слишком велико.", "Der Inhalt der Anfrage ist zu groß."}},
        {"The request address is too long.",
         {"Адрес запроса слишком длинный.", "Die Adresse der Anfrage ist zu lang."}},
        {"This kind of request body is not accepted.",
         {"Тело запроса такого вида не принимается.",
          "Ein Anfrageinhalt dieser Art wird nicht angenommen."}},
        {"Too many attempts. Try again later.",
         {"Слишком много попыток. Попробуйте позже.",
          "Zu viele Versuche. Versuchen Sie es später erneut."}},
        {"This request is not supported.",
         {"Этот запрос не поддерживается.", "Diese Anfrage wird nicht unterstützt."}},
        {"The server could not handle this request.",
         {"Сервер не смог обработать этот запрос.",
          "Der Server konnte diese Anfrage nicht bearbeiten."}},

        // The home page.
        {"Welcome", {"Добро пожаловать", "Willkommen"}},
        {"This is a self-hosted Zorvane Cloud server. Point the Zorvane app at it to upload "
         "screenshots and files, sign in and keep your clipboard in step across your computers.",
         {"Это собственный сервер Zorvane Cloud. Укажите его в приложении Zorvane, чтобы "
          "загружать снимки экрана и файлы, входить в свою учётную запись и синхронизировать "
          "буфер обмена между своими компьютерами.",
          "Dies ist ein selbst betriebener Zorvane-Cloud-Server. Richten Sie die Zorvane-App "
          "darauf ein, um Bildschirmfotos und Dateien hochzuladen, sich anzumelden und Ihre "
          "Zwischenablage auf all Ihren Computern abzugleichen."}},
        {"Create an account", {"Создать учётную запись", "Konto anlegen"}},
        {"Your account: uploader file for other programs",
         {"Ваша учётная запись: файл загрузчика для других программ",
          "Ihr Konto: Uploader-Datei für andere Programme"}},
        {"Questions and answers", {"Вопросы и ответы", "Fragen und Antworten"}},
        {"Download", {"Скачать", "Herunterladen"}},

        // Registration.
        {"Register", {"Зарегистрироваться", "Registrieren"}},
        {"Name (optional)", {"Имя (необязательно)", "Name (optional)"}},
        {"Password (at least 6 characters)",
         {"Пароль (не менее 6 символов)", "Passwort (mindestens 6 Zeichen)"}},
        {"Password again", {"Пароль ещё раз", "Passwort wiederholen"}},
        {"Welcome aboard", {"Добро пожаловать", "Willkommen an Bord"}},
        {"Your account {1} is ready.",
         {"Ваша учётная запись {1} готова.", "Ihr Konto {1} ist bereit."}},
        {"Open Zorvane, go to Settings, Account, press Login and sign in with this e-mail "
         "address and password.",
         {"Откройте Zorvane, перейдите в «Настройки», «Аккаунт», нажмите «Войти» и войдите "
          "с этим адресом эл. почты и паролем.",
          "Öffnen Sie Zorvane, gehen Sie zu „Einstellungen“, „Konto“, klicken Sie auf "
          "„Anmelden“ und melden Sie sich mit dieser E-Mail-Adresse und diesem Passwort an."}},

        // Social sign-in and its code page.
        {"Sign in", {"Вход", "Anmelden"}},
        {"the social network", {"социальной сетью", "das soziale Netzwerk"}},
        {"This self-hosted server cannot reach {1}: no social network is reachable from here. "
         "Sign in with your account on this server instead; the next page shows a code to type "
         "into Zorvane.",
         {"Этот собственный сервер не может связаться с {1}: отсюда недоступна ни одна "
          "социальная сеть. Вместо этого войдите с учётной записью этого сервера; на следующей "
          "странице будет код, который нужно ввести в Zorvane.",
          "Dieser selbst betriebene Server kann {1} nicht erreichen: Von hier aus ist kein "
          "soziales Netzwerk erreichbar. Melden Sie sich stattdessen mit Ihrem Konto auf diesem "
          "Server an; die nächste Seite zeigt einen Code, den Sie in Zorvane eingeben."}},
        {"No code", {"Кода нет", "Kein Code"}},
        {"There is no sign-in code here. Start the sign-in from Zorvane's login window.",
         {"Здесь нет кода входа. Начните вход из окна входа Zorvane.",
          "Hier gibt es keinen Anmeldecode. Starten Sie die Anmeldung im Anmeldefenster von "
          "Zorvane."}},
        {"Your confirmation code", {"Ваш код подтверждения", "Ihr Bestätigungscode"}},
        {"Type this code into Zorvane to finish signing in:",
         {"Введите этот код в Zorvane, чтобы завершить вход:",
          "Geben Sie diesen Code in Zorvane ein, um die Anmeldung abzuschließen:"}},
        {"The code works once and for {1}. This self-hosted server signed you in with your "
         "account on this server; no social network was contacted.",
         {"Код одноразовый и действует {1}. Этот собственный сервер выполнил вход с вашей "
          "учётной записью на этом сервере; ни к одной социальной сети он не обращался.",
          "Der Code gilt einmal und {1} lang. Dieser selbst betriebene Server hat Sie mit Ihrem "
          "Konto auf diesem Server angemeldet; kein soziales Netzwerk wurde kontaktiert."}},

        // Release notes and downloads.
        {"What's new in Zorvane {1}", {"Что нового в Zorvane {1}", "Neu in Zorvane {1}"}},
        {"Version {1} was published on {2}.",
         {"Версия {1} опубликована {2}.", "Version {1} wurde am {2} veröffentlicht."}},
        {"No release notes were published for this version.",
         {"Для этой версии примечания к выпуску не опубликованы.",
          "Für diese Version wurden keine Versionshinweise veröffentlicht."}},
        {"Download Zorvane", {"Скачать Zorvane", "Zorvane herunterladen"}},
        {"The automatic update did not complete. Download the latest version below and install "
         "it by hand.",
         {"Автоматическое обновление не завершилось. Скачайте последнюю версию ниже и "
          "установите её вручную.",
          "Die automatische Aktualisierung wurde nicht abgeschlossen. Laden Sie unten die "
          "neueste Version herunter und installieren Sie sie von Hand."}},
        {"No version has been published on this server yet.",
         {"На этом сервере ещё не опубликовано ни одной версии.",
          "Auf diesem Server wurde noch keine Version veröffentlicht."}},
        {"{1}, version {2}", {"{1}, версия {2}", "{1}, Version {2}"}},

        // Questions and answers.
        {"Where do my uploads go?", {"Куда попадают мои загрузки?", "Wohin gehen meine Uploads?"}},
        {"To this server. Each upload gets a public link, which Zorvane copies to the clipboard. "
         "Files of up to 100 MiB are accepted.",
         {"На этот сервер. Каждая загрузка получает публичную ссылку, которую Zorvane копирует "
          "в буфер обмена. Принимаются файлы размером до 100 МиБ.",
          "Auf diesen Server. Jeder Upload erhält einen öffentlichen Link, den Zorvane in die "
          "Zwischenablage kopiert. Dateien bis 100 MiB werden angenommen."}},
        {"Do I need an account?", {"Нужна ли мне учётная запись?", "Brauche ich ein Konto?"}},
        {"No, but with one you can list and delete your uploads and keep your clipboard in "
         "step. <a href=\"{1}\">Register here</a>.",
         {"Нет, но с ней вы сможете просматривать и удалять свои загрузки и синхронизировать "
          "буфер обмена. <a href=\"{1}\">Зарегистрируйтесь здесь</a>.",
          "Nein, aber mit einem Konto können Sie Ihre Uploads auflisten und löschen und Ihre "
          "Zwischenablage abgleichen. <a href=\"{1}\">Hier registrieren</a>."}},
        {"What does \"Watch clipboard\" do?",
         {"Что делает параметр «Следить за буфером обмена»?",
          "Was bewirkt „Zwischenablage beobachten“?"}},
        {"While you are signed in and the option is on, every text you copy is sent to this "
         "server and put on the clipboard of your other signed-in computers. Text that arrives "
         "this way is not sent back. The option works only for registered users, and nothing is "
         "sent while the Settings window is open.",
         {"Пока вы вошли в систему и параметр включён, каждый скопированный вами текст "
          "отправляется на этот сервер и попадает в буфер обмена других ваших компьютеров, на "
          "которых выполнен вход. Текст, пришедший таким образом, обратно не отправляется. "
          "Параметр работает только для зарегистрированных пользователей, и пока открыто окно "
          "настроек, ничего не отправляется.",
          "Solange Sie angemeldet sind und die Option eingeschaltet ist, wird jeder Text, den "
          "Sie kopieren, an diesen Server gesendet und in die Zwischenablage Ihrer anderen "
          "angemeldeten Computer gelegt. Text, der auf diesem Weg ankommt, wird nicht "
          "zurückgesendet. Die Option funktioniert nur für registrierte Benutzer, und solange "
          "das Einstellungsfenster offen ist, wird nichts gesendet."}},
        {"Why does social sign-in ask for my e-mail and password?",
         {"Почему вход через социальную сеть запрашивает мой адрес эл. почты и пароль?",
          "Warum fragt die Anmeldung über soziale Netzwerke nach meiner E-Mail-Adresse und "
          "meinem Passwort?"}},
        {"A self-hosted server cannot reach social networks, so it signs you in with your "
         "account on this server and shows a one-time code for Zorvane.",
         {"Собственный сервер не может связаться с социальными сетями, поэтому он выполняет "
          "вход с вашей учётной записью на этом сервере и показывает одноразовый код для "
          "Zorvane.",
          "Ein selbst betriebener Server kann keine sozialen Netzwerke erreichen. Deshalb "
          "meldet er Sie mit Ihrem Konto auf diesem Server an und zeigt einen Einmalcode für "
          "Zorvane."}},

        // The account page.
        {"Your account", {"Ваша учётная запись", "Ihr Konto"}},
        {"Other programs that read uploader files (.sxcu) can upload to this server for your "
         "account. The file holds an upload key: downloading a new file makes a new key and "
         "ends the old one. Keep the file to yourself.",
         {"Другие программы, которые читают файлы загрузчика (.sxcu), могут загружать файлы на "
          "этот сервер от имени вашей учётной записи. В файле хранится ключ загрузки: при "
          "скачивании нового файла создаётся новый ключ, а старый перестаёт действовать. Никому "
          "не передавайте этот файл.",
          "Andere Programme, die Uploader-Dateien (.sxcu) lesen, können für Ihr Konto auf diesen "
          "Server hochladen. Die Datei enthält einen Upload-Schlüssel: Wenn Sie eine neue Datei "
          "herunterladen, wird ein neuer Schlüssel erzeugt und der alte ungültig. Geben Sie die "
          "Datei nicht weiter."}},
        {"Download uploader file (.sxcu)",
         {"Скачать файл загрузчика (.sxcu)", "Uploader-Datei (.sxcu) herunterladen"}},
        {"Revoke upload key", {"Отозвать ключ загрузки", "Upload-Schlüssel widerrufen"}},
        {"The upload key was revoked: uploader files made for it no longer work.",
         {"Ключ загрузки отозван: файлы загрузчика, созданные для него, больше не работают.",
          "Der Upload-Schlüssel wurde widerrufen: Dafür erstellte Uploader-Dateien "
          "funktionieren nicht mehr."}},
        {"There was no upload key.",
         {"Ключа загрузки не было.", "Es gab keinen Upload-Schlüssel."}},

        // An uploaded file's pages: share page, password, delete link.
        {"File no longer available", {"Файл больше недоступен", "Datei nicht mehr verfügbar"}},
        {"The link expired, its views were used up or the file was deleted.",
         {"Срок действия ссылки истёк, просмотры закончились или файл был удалён.",
          "Der Link ist abgelaufen, seine Aufrufe sind aufgebraucht oder die Datei wurde "
          "gelöscht."}},
        {"{1} is protected by a password.",
         {"Файл {1} защищён паролем.", "{1} ist durch ein Passwort geschützt."}},
        {"Open", {"Открыть", "Öffnen"}},
        {"Password needed", {"Нужен пароль", "Passwort erforderlich"}},
        {"Too many wrong passwords. Try again in {1}.",
         {"Слишком много неверных паролей. Попробуйте снова через {1}.",
          "Zu viele falsche Passwörter. Versuchen Sie es in {1} erneut."}},
        {"Wrong password.", {"Неверный пароль.", "Falsches Passwort."}},
        {"This file is protected by a password.",
         {"Этот файл защищён паролем.", "Diese Datei ist durch ein Passwort geschützt."}},
        {", available until {1}", {", доступен до {1}", ", verfügbar bis {1}"}},
        {", {1} view(s) left", {", осталось просмотров: {1}", ", verbleibende Aufrufe: {1}"}},
        {"Open the file", {"Открыть файл", "Datei öffnen"}},
        {"Delete {1}", {"Удалить {1}", "{1} löschen"}},
        {"Delete {1} for good? Its links stop working at once.",
         {"Удалить {1} навсегда? Ссылки на этот файл сразу перестанут работать.",
          "{1} endgültig löschen? Die Links darauf funktionieren dann sofort nicht mehr."}},
        {"Delete", {"Удалить", "Löschen"}},
        {"File deleted", {"Файл удалён", "Datei gelöscht"}},
        {"The file was deleted.", {"Файл удалён.", "Die Datei wurde gelöscht."}},

        // The signed-in area (/my/).
        {"Sign in with a social network",
         {"Войти через социальную сеть", "Mit einem sozialen Netzwerk anmelden"}},
        {"The form has expired. Try again.",
         {"Срок действия формы истёк. Попробуйте ещё раз.",
          "Das Formular ist abgelaufen. Versuchen Sie es erneut."}},
        {"The form has expired. Reload the page and try again.",
         {"Срок действия формы истёк. Обновите страницу и попробуйте ещё раз.",
          "Das Formular ist abgelaufen. Laden Sie die Seite neu und versuchen Sie es erneut."}},
        {"My uploads", {"Мои загрузки", "Meine Uploads"}},
        {"Account", {"Учётная запись", "Konto"}},
        {"Server", {"Сервер", "Server"}},
        {"Sign out", {"Выйти", "Abmelden"}},
        {"Search by name", {"Поиск по имени", "Nach Namen suchen"}},
        {"Kind", {"Вид", "Art"}},
        {"All files", {"Все файлы", "Alle Dateien"}},
        {"Pictures", {"Изображения", "Bilder"}},
        {"Videos", {"Видео", "Videos"}},
        {"Other files", {"Другие файлы", "Andere Dateien"}},
        {"Search", {"Найти", "Suchen"}},
        {"Files: {1}", {"Файлов: {1}", "Dateien: {1}"}},
        {"No uploads yet.", {"Загрузок пока нет.", "Noch keine Uploads."}},
        {"No file matches.", {"Подходящих файлов нет.", "Keine Datei passt."}},
        {"Newer", {"Новее", "Neuer"}},
        {"Older", {"Старше", "Älter"}},
        {"Page {1} of {2}", {"Страница {1} из {2}", "Seite {1} von {2}"}},
        {"Expires {1}", {"Истекает {1}", "Läuft ab {1}"}},
        {"Views left: {1}", {"Осталось просмотров: {1}", "Verbleibende Aufrufe: {1}"}},
        {"Password protected", {"Защищён паролем", "Passwortgeschützt"}},
        {"Share page", {"Страница для ссылки", "Teilen-Seite"}},
        {"Copy link", {"Копировать ссылку", "Link kopieren"}},
        {"Edit", {"Изменить", "Bearbeiten"}},
        {"Cancel", {"Отмена", "Abbrechen"}},
        {"Expires", {"Истекает", "Läuft ab"}},
        {"View limit", {"Предел просмотров", "Aufruflimit"}},
        {"Upload", {"Загрузить", "Hochladen"}},
        {"or drop files here", {"или перетащите файлы сюда", "oder Dateien hierher ziehen"}},
        {"As it is", {"Как сейчас", "Wie bisher"}},
        {"Never", {"Никогда", "Nie"}},
        {"In an hour", {"Через час", "In einer Stunde"}},
        {"In a day", {"Через день", "In einem Tag"}},
        {"In a week", {"Через неделю", "In einer Woche"}},
        {"In 30 days", {"Через 30 дней", "In 30 Tagen"}},
        {"Views left (empty: no limit)",
         {"Осталось просмотров (пусто: без ограничения)",
          "Verbleibende Aufrufe (leer: unbegrenzt)"}},
        {"New password (empty: keep the current one)",
         {"Новый пароль (пусто: оставить текущий)",
          "Neues Passwort (leer: das bisherige behalten)"}},
        {"Password (empty: none)", {"Пароль (пусто: без пароля)", "Passwort (leer: keines)"}},
        {"Remove the password", {"Убрать пароль", "Passwort entfernen"}},
        {"Save", {"Сохранить", "Speichern"}},
        {"The expiry is not valid.", {"Срок действия указан неверно.", "Der Ablauf ist ungültig."}},
        {"The number of views is not valid.",
         {"Число просмотров указано неверно.", "Die Zahl der Aufrufe ist ungültig."}},
        {"The password is too long.", {"Пароль слишком длинный.", "Das Passwort ist zu lang."}},
        {"Storage", {"Хранилище", "Speicher"}},
        {"Change password", {"Сменить пароль", "Passwort ändern"}},
        {"Current password", {"Текущий пароль", "Aktuelles Passwort"}},
        {"Sessions", {"Сеансы", "Sitzungen"}},
        {"Device", {"Устройство", "Gerät"}},
        {"Last used", {"Последнее использование", "Zuletzt benutzt"}},
        {"This browser", {"Этот браузер", "Dieser Browser"}},
        {"Other upload programs", {"Другие программы загрузки", "Andere Upload-Programme"}},
        {"The password was changed; your other sessions were signed out.",
         {"Пароль изменён; другие ваши сеансы завершены.",
          "Das Passwort wurde geändert; Ihre anderen Sitzungen wurden abgemeldet."}},
        {"Users: {1}. Files: {2}, {3}.",
         {"Пользователей: {1}. Файлов: {2}, {3}.", "Benutzer: {1}. Dateien: {2}, {3}."}},
        {"Registration is open.", {"Регистрация открыта.", "Die Registrierung ist offen."}},
        {"Registration is closed.", {"Регистрация закрыта.", "Die Registrierung ist geschlossen."}},
        {"Registration is closed on this server.",
         {"Регистрация на этом сервере закрыта.",
          "Die Registrierung ist auf diesem Server geschlossen."}},
        {"Close registration", {"Закрыть регистрацию", "Registrierung schließen"}},
        {"Open registration", {"Открыть регистрацию", "Registrierung öffnen"}},
        {"Quota", {"Квота", "Kontingent"}},
        {"administrator", {"администратор", "Administrator"}},
        {"disabled", {"отключён", "deaktiviert"}},
        {"{1} in {2} files", {"{1} в файлах: {2}", "{1} in {2} Dateien"}},
        {"none", {"нет", "keines"}},
        {"Set", {"Задать", "Festlegen"}},
        {"Enable", {"Включить", "Aktivieren"}},
        {"Disable", {"Отключить", "Deaktivieren"}},
        {"Remove", {"Удалить", "Entfernen"}},
        {"A quota is a size such as 500M or 2G.",
         {"Квота задаётся размером, например 500M или 2G.",
          "Ein Kontingent ist eine Größe wie 500M oder 2G."}},
        {"Remove the account {1} and all its files?",
         {"Удалить учётную запись {1} и все её файлы?",
          "Das Konto {1} und alle seine Dateien entfernen?"}},
    };
    // Texts with several marks, such as "Page {1} of {2}", take their arguments in numbered order
    // in every language, so callers pass them in the English order. With "2" and "5", "Page {1} of
    // {2}" gives "Seite 2 von 5" in German and "Страница 2 из 5" in Russian.
    return texts;
}

} // namespace messages
