<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>LoginForm</name>
    <message>
        <source>Sign In Zorvane</source>
        <translation>Anmelden bei Zorvane</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot; style=&quot;margin: 0px;&quot;&gt;or&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot; style=&quot;margin: 0px;&quot;&gt;oder&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Zorvane login</source>
        <translation>Zorvane-Anmeldung</translation>
    </message>
    <message>
        <source>To complete the authorization, enter the code from the site </source>
        <translation>Geben Sie zum Abschluss der Anmeldung den Code der Website </translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Fehler: </translation>
    </message>
    <message>
        <source>Authentication server did not respond.
Try again late.</source>
        <translation>Der Anmeldeserver hat nicht geantwortet.
Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Invalid auth code! Try again.</source>
        <translation>Ungültiger Code! Versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>LastFiles</name>
    <message>
        <source>Last your files</source>
        <translation>Ihre letzten Dateien</translation>
    </message>
    <message>
        <source>Load data failed!
Error: </source>
        <translation>Laden der Daten fehlgeschlagen!
Fehler: </translation>
    </message>
    <message>
        <source>You are not logined</source>
        <translation>Sie sind nicht angemeldet</translation>
    </message>
    <message>
        <source>To take full advantage of the program, please log in.</source>
        <translation>Um alle Funktionen des Programms zu nutzen, melden Sie sich bitte an.</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Remove file!</source>
        <translation>Datei entfernen!</translation>
    </message>
    <message>
        <source>Remove the file &quot;%1&quot;?</source>
        <translation>Die Datei „%1“ entfernen?</translation>
    </message>
    <message>
        <source>Show more</source>
        <translation>Mehr anzeigen</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was not removed.
Error: %2</source>
        <translation>Die Datei „%1“ wurde nicht entfernt.
Fehler: %2</translation>
    </message>
    <message>
        <source>You are don&apos;t upload any file yet.</source>
        <translation>Sie haben noch keine Dateien hochgeladen.</translation>
    </message>
    <message>
        <source>My account</source>
        <translation>Mein Konto</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Dieses Gerät</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>bis %1</translation>
    </message>
    <message numerus="yes">
        <source>%n view(s) left</source>
        <translation>
            <numerusform>%n Aufruf übrig</numerusform>
            <numerusform>%n Aufrufe übrig</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>up to %n view(s)</source>
        <translation>
            <numerusform>bis zu %n Aufruf</numerusform>
            <numerusform>bis zu %n Aufrufe</numerusform>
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
        <translation>Ein Fenster anklicken, um es aufzunehmen,
oder einen Bereich auswählen.
%1+C – Farbe kopieren
%1+L – Lupe ein/aus</translation>
    </message>
    <message>
        <source>Just click to capture fullscreen
Or select region.
%1+C - to copy color
%1+L - on/off loupe</source>
        <translation>Klicken für den ganzen Bildschirm
oder einen Bereich auswählen.
%1+C – Farbe kopieren
%1+L – Lupe ein/aus</translation>
    </message>
</context>
<context>
    <name>Screenshot</name>
    <message>
        <source>Pin the picture on the desktop (Ctrl+P)</source>
        <translation>Bild auf dem Desktop anheften (Strg+P)</translation>
    </message>
    <message>
        <source>Zorvane</source>
        <translation>Zorvane</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Crop (1)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Zuschneiden (1)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Arrow (2)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Pfeil (2)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Line (3)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Linie (3)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Square (4)&lt;/p&gt;&lt;p&gt;Hold Ctrl to draw a filled square&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Rechteck (4)&lt;/p&gt;&lt;p&gt;Ctrl gedrückt halten, um ein gefülltes Rechteck zu zeichnen&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Text (5)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Text (5)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Blur (6)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Weichzeichner (6)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Capture region and add to the bottom of the main picture&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Bereich aufnehmen und unten an das Hauptbild anfügen&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Undo (Ctrl+Z)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Rückgängig (Ctrl+Z)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Redo (Ctrl+U)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Wiederholen (Ctrl+U)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Copy to clipboard (Ctrl+C)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;In die Zwischenablage kopieren (Ctrl+C)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Save (Ctrl+S)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Speichern (Ctrl+S)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Hochladen (Ctrl+Space)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Отправить</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Ctrl+Space</source>
        <translation>Ctrl+Space</translation>
    </message>
    <message>
        <source>Zorvane - Click to capture screen</source>
        <translation>Zorvane – Klicken, um den Bildschirm aufzunehmen</translation>
    </message>
    <message>
        <source>&amp;Capture Region</source>
        <translation>Be&amp;reich aufnehmen</translation>
    </message>
    <message>
        <source>&amp;Capture Full Screen</source>
        <translation>&amp;Ganzen Bildschirm aufnehmen</translation>
    </message>
    <message>
        <source>&amp;Capture Video</source>
        <translation>&amp;Video aufnehmen</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Check updates</source>
        <translation>Nach &amp;Updates suchen</translation>
    </message>
    <message>
        <source>&amp;Send any file</source>
        <translation>Beliebige Datei &amp;senden</translation>
    </message>
    <message>
        <source>&amp;Open image file</source>
        <translation>Bild&amp;datei öffnen</translation>
    </message>
    <message>
        <source>&amp;All my files / My account</source>
        <translation>&amp;Alle meine Dateien / Mein Konto</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Image Files (%1)</source>
        <translation>Bilddateien (%1)</translation>
    </message>
    <message>
        <source>Image very small or is broken!</source>
        <translation>Das Bild ist zu klein oder beschädigt!</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Select color</source>
        <translation>Farbe auswählen</translation>
    </message>
    <message>
        <source>Capture screen first</source>
        <translation>Bitte zuerst den Bildschirm aufnehmen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>%1 Files (*.%2);;All Files (*)</source>
        <translation>%1-Dateien (*.%2);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1:
%2</source>
        <translation>Das Bild konnte nicht unter %1 gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>External editor</source>
        <translation>Externer Editor</translation>
    </message>
    <message>
        <source>There is no folder for temporary files to save the picture to.</source>
        <translation>Es gibt keinen Ordner für temporäre Dateien, in dem das Bild gespeichert werden kann.</translation>
    </message>
    <message>
        <source>The external editor %1 could not be started. The picture was saved to %2.</source>
        <translation>Der externe Editor %1 konnte nicht gestartet werden. Das Bild wurde unter %2 gespeichert.</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Any Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>You can&apos;t send file more then 100Mb. Sorry!</source>
        <translation>Leider können keine Dateien über 100 MB gesendet werden.</translation>
    </message>
    <message>
        <source>The picture has changes that were not saved, copied or uploaded. Discard them?</source>
        <translation>Das Bild hat Änderungen, die weder gespeichert, kopiert noch hochgeladen wurden. Verwerfen?</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>The picture could not be written to the folder for temporary files %1 for the upload:
%2</source>
        <translation>Das Bild konnte für das Hochladen nicht in den Ordner für temporäre Dateien %1 geschrieben werden:
%2</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Der Ordner existiert nicht.</translation>
    </message>
    <message>
        <source>this picture</source>
        <translation>dieses Bild</translation>
    </message>
    <message>
        <source>Upload with &amp;options...</source>
        <translation>Mit &amp;Optionen hochladen...</translation>
    </message>
    <message>
        <source>Thinner lines and smaller text</source>
        <translation>Dünnere Linien und kleinerer Text</translation>
    </message>
    <message>
        <source>Thicker lines and larger text</source>
        <translation>Dickere Linien und größerer Text</translation>
    </message>
    <message>
        <source>Open in the external editor</source>
        <translation>Im externen Editor öffnen</translation>
    </message>
    <message>
        <source>Save &amp;project...</source>
        <translation>&amp;Projekt speichern...</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Zorvane projects (*.%1);;All Files (*)</source>
        <translation>Zorvane-Projekte (*.%1);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The project could not be saved to %1:
%2</source>
        <translation>Das Projekt konnte nicht unter %1 gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>The clipboard holds no picture.</source>
        <translation>Die Zwischenablage enthält kein Bild.</translation>
    </message>
    <message>
        <source>Copy text: the text and codes of the picture to the clipboard (Ctrl+Shift+C)</source>
        <translation>Text kopieren: Text und Codes des Bildes in die Zwischenablage (Strg+Umschalt+C)</translation>
    </message>
    <message>
        <source>Copy &amp;text</source>
        <translation>&amp;Text kopieren</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>SelectRegion</name>
    <message>
        <source>SelectRegion</source>
        <translation>Bereichsauswahl</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Last region</source>
        <translation>Letzter Bereich</translation>
    </message>
    <message>
        <source>Include the pointer</source>
        <translation>Mauszeiger einschließen</translation>
    </message>
    <message>
        <source>Window title in file names</source>
        <translation>Fenstertitel im Dateinamen</translation>
    </message>
    <message>
        <source>Adjust the selection before taking it</source>
        <translation>Auswahl vor der Aufnahme anpassen</translation>
    </message>
    <message>
        <source>Show the selection&apos;s size beside it</source>
        <translation>Die Größe der Auswahl daneben zeigen</translation>
    </message>
    <message>
        <source>Drawing tools draw over annotations (Ctrl+drag moves them)</source>
        <translation>Zeichenwerkzeuge zeichnen über Anmerkungen (Strg+Ziehen verschiebt sie)</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Active window</source>
        <translation>Aktives Fenster</translation>
    </message>
    <message>
        <source>Zorvane settings</source>
        <translation>Zorvane-Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>External editor</source>
        <translation>Externer Editor</translation>
    </message>
    <message>
        <source>Editor not selected</source>
        <translation>Kein Editor gewählt</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Show loupe</source>
        <translation>Lupe zeigen</translation>
    </message>
    <message>
        <source>Works only to registered users</source>
        <translation>Nur für registrierte Nutzer</translation>
    </message>
    <message>
        <source>ver</source>
        <translation>Vers.</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Nicht gesetzt</translation>
    </message>
    <message>
        <source>FullScreen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>You are not logined</source>
        <translation>Sie sind nicht angemeldet</translation>
    </message>
    <message>
        <source>To take full advantage of the program, please log in.</source>
        <translation>Melden Sie sich an, um alle Funktionen zu nutzen.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>ver: %1</source>
        <translation>Vers.: %1</translation>
    </message>
    <message>
        <source>Watch clipboard</source>
        <translation>Zwischenablage beobachten</translation>
    </message>
    <message>
        <source>Choose image editor</source>
        <translation>Bildeditor wählen</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Load user info failed!
Error: </source>
        <translation>Die Kontodaten konnten nicht geladen werden!
Fehler: </translation>
    </message>
    <message>
        <source>Not active: another program uses this key. Click to choose another one.</source>
        <translation>Nicht aktiv: ein anderes Programm verwendet diese Taste. Klicken Sie, um eine andere zu wählen.</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Freigabe</translation>
    </message>
    <message>
        <source>%1: set in the desktop&apos;s settings</source>
        <translation>%1: in den Einstellungen der Arbeitsumgebung festgelegt</translation>
    </message>
    <message>
        <source>None: bind a key to %1 in the desktop&apos;s keyboard settings</source>
        <translation>Keine: weisen Sie %1 in den Tastatureinstellungen der Arbeitsumgebung eine Taste zu</translation>
    </message>
    <message>
        <source>None: the tray menu captures the full screen here</source>
        <translation>Keine: den ganzen Bildschirm nimmt hier das Menü im Systembereich auf</translation>
    </message>
    <message>
        <source>Send usage statistics</source>
        <translation>Nutzungsstatistik senden</translation>
    </message>
    <message>
        <source>Notices through the desktop, with buttons</source>
        <translation>Mitteilungen über den Desktop, mit Schaltflächen</translation>
    </message>
    <message>
        <source>None: the tray menu captures text here</source>
        <translation>Keine: Text wird hier über das Tray-Menü erfasst</translation>
    </message>
    <message>
        <source>Capture text</source>
        <translation>Text erfassen</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Always show the Zorvane window at start</source>
        <translation>Zorvane-Fenster bei jedem Start zeigen</translation>
    </message>
    <message>
        <source>Add these lines to the compositor&apos;s configuration (~/.config/sway/config) and reload it:</source>
        <translation>Fügen Sie diese Zeilen der Konfiguration des Compositors hinzu (~/.config/sway/config) und laden Sie sie neu:</translation>
    </message>
    <message>
        <source>Remove Zorvane&apos;s keys from GNOME&apos;s shortcuts</source>
        <translation>Zorvanes Tasten aus GNOMEs Tastenkürzeln entfernen</translation>
    </message>
    <message>
        <source>Add these keys to GNOME&apos;s keyboard shortcuts…</source>
        <translation>Diese Tasten zu GNOMEs Tastenkürzeln hinzufügen…</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>GNOME lets no program take keys of its own. Add these to GNOME&apos;s keyboard shortcuts (Settings → Keyboard), where they can be changed or removed?

%1

GNOME&apos;s own screenshot keys that are the same are set aside until these are removed.</source>
        <translation>GNOME lässt kein Programm eigene Tasten belegen. Diese zu GNOMEs Tastenkürzeln hinzufügen (Einstellungen → Tastatur), wo sie geändert oder entfernt werden können?

%1

GNOMEs eigene Bildschirmfoto-Tasten mit denselben Tasten werden beiseitegelegt, bis diese entfernt werden.</translation>
    </message>
    <message>
        <source>GNOME&apos;s keyboard shortcuts could not be changed: %1</source>
        <translation>GNOMEs Tastenkürzel ließen sich nicht ändern: %1</translation>
    </message>
    <message>
        <source>Scrolling capture</source>
        <translation>Aufnahme mit Blättern</translation>
    </message>
</context>
<context>
    <name>UpdateResult</name>
    <message>
        <source>Update completed.</source>
        <translation>Das Update ist abgeschlossen.</translation>
    </message>
    <message>
        <source>See what&apos;s new!</source>
        <translation>Sehen Sie sich die Neuerungen an!</translation>
    </message>
    <message>
        <source>Zorvane update completed</source>
        <translation>Zorvane-Update abgeschlossen</translation>
    </message>
    <message>
        <source>Zorvane update error!</source>
        <translation>Fehler beim Zorvane-Update!</translation>
    </message>
    <message>
        <source>Update failed. Update manually with the installer. Open site for download?</source>
        <translation>Das Update ist fehlgeschlagen. Bitte aktualisieren Sie manuell mit dem Installationsprogramm. Download-Seite öffnen?</translation>
    </message>
</context>
<context>
    <name>UpdateVerifier</name>
    <message>
        <source>no update key is configured</source>
        <translation>es ist kein Update-Schlüssel eingerichtet</translation>
    </message>
    <message>
        <source>the configured update key is not a valid key</source>
        <translation>der eingerichtete Update-Schlüssel ist ungültig</translation>
    </message>
    <message>
        <source>the update description is incomplete</source>
        <translation>die Update-Beschreibung ist unvollständig</translation>
    </message>
    <message>
        <source>the update is meant for another system (%1)</source>
        <translation>das Update ist für ein anderes System bestimmt (%1)</translation>
    </message>
    <message>
        <source>its signature is not valid for the update key</source>
        <translation>seine Signatur passt nicht zum Update-Schlüssel</translation>
    </message>
    <message>
        <source>the downloaded archive does not have the published size</source>
        <translation>das heruntergeladene Archiv hat nicht die veröffentlichte Größe</translation>
    </message>
    <message>
        <source>the downloaded archive does not match its published checksum</source>
        <translation>das heruntergeladene Archiv passt nicht zu seiner veröffentlichten Prüfsumme</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Check updates...</source>
        <translation>Nach Updates suchen...</translation>
    </message>
    <message>
        <source>Downloading progress...</source>
        <translation>Download läuft...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Zorvane update</source>
        <translation>Zorvane-Update</translation>
    </message>
    <message>
        <source>You have the latest version</source>
        <translation>Sie haben die neueste Version</translation>
    </message>
    <message>
        <source>Zorvane has new version!</source>
        <translation>Es gibt eine neue Version von Zorvane!</translation>
    </message>
    <message>
        <source>We have new version, download and update it now? Update will be apply automaticly.</source>
        <translation>Es gibt eine neue Version. Jetzt herunterladen und aktualisieren? Das Update wird automatisch installiert.</translation>
    </message>
    <message>
        <source>A new version of Zorvane is out, but it cannot be installed here: you may not write to the folder Zorvane is installed in (%1). Download the new version from &lt;a href=&apos;%2&apos;&gt;%2&lt;/a&gt;.</source>
        <translation>Eine neue Version von Zorvane ist erschienen, kann hier aber nicht installiert werden: Sie dürfen nicht in den Ordner schreiben, in dem Zorvane installiert ist (%1). Laden Sie die neue Version von &lt;a href=&apos;%2&apos;&gt;%2&lt;/a&gt; herunter.</translation>
    </message>
    <message>
        <source>Can&apos;t download the update file: %1</source>
        <translation>Die Update-Datei kann nicht heruntergeladen werden: %1</translation>
    </message>
    <message>
        <source>The update was refused and nothing was installed: %1.</source>
        <translation>Das Update wurde abgelehnt, es wurde nichts installiert: %1.</translation>
    </message>
    <message>
        <source>the archive holds an entry that points outside its folder (%1)</source>
        <translation>das Archiv enthält einen Eintrag, der aus seinem Ordner hinausführt (%1)</translation>
    </message>
    <message>
        <source>the archive lacks %1, which the program needs</source>
        <translation>dem Archiv fehlt %1, das das Programm braucht</translation>
    </message>
    <message>
        <source>Zorvane update error</source>
        <translation>Zorvane-Aktualisierungsfehler</translation>
    </message>
    <message>
        <source>Could not check for updates. Check the connection and try again later.</source>
        <translation>Die Suche nach Aktualisierungen ist fehlgeschlagen. Prüfen Sie die Verbindung und versuchen Sie es später erneut.</translation>
    </message>
</context>
<context>
    <name>UploadProgress</name>
    <message>
        <source>Form</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Uploading file...</source>
        <translation>Datei wird hochgeladen...</translation>
    </message>
    <message>
        <source>_</source>
        <translation>_</translation>
    </message>
    <message>
        <source>Done! Link copied to clipboard!</source>
        <translation>Fertig! Link in die Zwischenablage kopiert!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Could not open file: </source>
        <translation>Datei konnte nicht geöffnet werden: </translation>
    </message>
    <message>
        <source>Zorvane Cloud</source>
        <translation>Zorvane Cloud</translation>
    </message>
    <message>
        <source>Your file</source>
        <translation>Ihre Datei</translation>
    </message>
    <message>
        <source>has been uploaded!</source>
        <translation>wurde hochgeladen!</translation>
    </message>
    <message>
        <source>Uploading error!
Response: </source>
        <translation>Fehler beim Hochladen!
Antwort: </translation>
    </message>
    <message>
        <source>Uploading error!
File save on Desktop/Zorvane

Response: </source>
        <translation>Fehler beim Hochladen!
Die Datei wurde in Desktop/Zorvane gespeichert

Antwort: </translation>
    </message>
    <message>
        <source>Uploading error!
The file stays at %1

Response: </source>
        <translation>Fehler beim Hochladen!
Die Datei liegt weiterhin unter %1

Antwort: </translation>
    </message>
    <message>
        <source>File save on Desktop/Zorvane</source>
        <translation>Die Datei wurde in Desktop/Zorvane gespeichert</translation>
    </message>
    <message>
        <source>The file stays at %1</source>
        <translation>Die Datei liegt weiterhin unter %1</translation>
    </message>
    <message>
        <source>Getting link...</source>
        <translation>Link wird abgerufen...</translation>
    </message>
    <message>
        <source>Uploading file</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Uploading error!</source>
        <translation>Fehler beim Hochladen!</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>A password for %1 (empty: none):</source>
        <translation>Ein Passwort für %1 (leer: keines):</translation>
    </message>
    <message>
        <source>A password for the screenshot (empty: none):</source>
        <translation>Ein Passwort für den Screenshot (leer: keines):</translation>
    </message>
</context>
<context>
    <name>VideoRecord</name>
    <message>
        <source>The sound can&apos;t be recorded any more (%1): the recording goes on without it.</source>
        <translation>Der Ton kann nicht mehr aufgenommen werden (%1): die Aufnahme läuft ohne ihn weiter.</translation>
    </message>
    <message>
        <source>The sound server refused to record &quot;%1&quot;, so nothing was recorded.</source>
        <translation>Der Soundserver hat die Aufnahme von „%1“ verweigert, daher wurde nichts aufgenommen.</translation>
    </message>
    <message>
        <source>Video Recorder</source>
        <translation>Videorekorder</translation>
    </message>
    <message>
        <source>• Record</source>
        <translation>• Aufnehmen</translation>
    </message>
    <message>
        <source>◼ Stop</source>
        <translation>◼ Stopp</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Can&apos;t find ffmpeg, recording is not possible.</source>
        <translation>ffmpeg wurde nicht gefunden, eine Aufnahme ist nicht möglich.</translation>
    </message>
    <message>
        <source>Can&apos;t start %1, recording is not possible.</source>
        <translation>%1 kann nicht gestartet werden, eine Aufnahme ist nicht möglich.</translation>
    </message>
    <message>
        <source>Can&apos;t create a folder for the recording: %1</source>
        <translation>Für die Aufnahme kann kein Ordner angelegt werden: %1</translation>
    </message>
    <message>
        <source>%1 Files (*.%2)</source>
        <translation>%1-Dateien (*.%2)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Could not save the video to %1
%2</source>
        <translation>Das Video konnte nicht unter %1 gespeichert werden
%2</translation>
    </message>
</context>
<context>
    <name>VideoSettingsPopup</name>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Framerate:</source>
        <translation>Bildrate:</translation>
    </message>
</context>
<context>
    <name>HotkeyService</name>
    <message>
        <source>The hotkeys %1 and %2 do not work: other programs use them. Choose others in Settings, on the Hot Keys tab.</source>
        <translation>Die Tastenkürzel %1 und %2 funktionieren nicht: andere Programme verwenden sie. Wählen Sie andere in den Einstellungen, auf der Registerkarte „Tastenkürzel“.</translation>
    </message>
    <message>
        <source>The hotkey %1 does not work: another program uses it. Choose another one in Settings, on the Hot Keys tab.</source>
        <translation>Das Tastenkürzel %1 funktioniert nicht: ein anderes Programm verwendet es. Wählen Sie ein anderes in den Einstellungen, auf der Registerkarte „Tastenkürzel“.</translation>
    </message>
</context>
<context>
    <name>ToolRow</name>
    <message>
        <source>Pixelate: hide what is under the box (P)</source>
        <translation>Verpixeln: Inhalt unter dem Rahmen verbergen (P)</translation>
    </message>
    <message>
        <source>Ellipse (E)</source>
        <translation>Ellipse (E)</translation>
    </message>
    <message>
        <source>Freehand pen (F)</source>
        <translation>Freihandstift (F)</translation>
    </message>
    <message>
        <source>Highlighter (H)</source>
        <translation>Textmarker (H)</translation>
    </message>
    <message>
        <source>Numbered step (N)</source>
        <translation>Nummerierter Schritt (N)</translation>
    </message>
    <message>
        <source>Filled ellipses, highlighter boxes and solid redaction (G)</source>
        <translation>Gefüllt: Ellipsen, Markerrechtecke und deckendes Schwärzen (G)</translation>
    </message>
    <message>
        <source>Text style: plain (O)</source>
        <translation>Textstil: einfach (O)</translation>
    </message>
    <message>
        <source>Text style: outlined (O)</source>
        <translation>Textstil: umrandet (O)</translation>
    </message>
    <message>
        <source>Text style: on a box (O)</source>
        <translation>Textstil: auf Hintergrund (O)</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Opacity of new shapes</source>
        <translation>Deckkraft neuer Formen</translation>
    </message>
    <message>
        <source>First step</source>
        <translation>Erster Schritt</translation>
    </message>
    <message>
        <source>Number of the first numbered step</source>
        <translation>Nummer des ersten nummerierten Schritts</translation>
    </message>
</context>
<context>
    <name>UploadConsent</name>
    <message>
        <source>Upload %1 (%2) to %3?</source>
        <translation>%1 (%2) auf %3 hochladen?</translation>
    </message>
    <message>
        <source>Anyone with its link can open it.</source>
        <translation>Jeder mit dem Link kann es öffnen.</translation>
    </message>
    <message>
        <source>Upload to Zorvane Cloud</source>
        <translation>In die Zorvane Cloud hochladen</translation>
    </message>
    <message>
        <source>Upload to %1</source>
        <translation>Auf %1 hochladen</translation>
    </message>
    <message>
        <source>%1 decides who can open it: the link rules of the Sharing settings do not apply there.</source>
        <translation>%1 entscheidet, wer es öffnen kann: Die Link-Regeln der Freigabe-Einstellungen gelten dort nicht.</translation>
    </message>
    <message>
        <source>Only those with its link and the password you will be asked for can open it.</source>
        <translation>Nur wer den Link und das Passwort hat, nach dem Sie gefragt werden, kann es öffnen.</translation>
    </message>
    <message>
        <source>The link stops working after %1.</source>
        <translation>Der Link funktioniert nach %1 nicht mehr.</translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation>Nicht mehr fragen</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s)</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n Stunde</numerusform>
            <numerusform>%n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>It can be opened %n time(s).</source>
        <translation>
            <numerusform>Es kann %n Mal geöffnet werden.</numerusform>
            <numerusform>Es kann %n Mal geöffnet werden.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SharingPage</name>
    <message>
        <source>Links work for:</source>
        <translation>Links gelten:</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 Tag</translation>
    </message>
    <message>
        <source>1 week</source>
        <translation>1 Woche</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 Tage</translation>
    </message>
    <message>
        <source>Views per link:</source>
        <translation>Aufrufe je Link:</translation>
    </message>
    <message>
        <source>No limit</source>
        <translation>Unbegrenzt</translation>
    </message>
    <message>
        <source>Ask for a password for each upload</source>
        <translation>Bei jedem Hochladen nach einem Passwort fragen</translation>
    </message>
    <message>
        <source>Ask before uploading</source>
        <translation>Vor dem Hochladen fragen</translation>
    </message>
    <message>
        <source>Link to copy:</source>
        <translation>Zu kopierender Link:</translation>
    </message>
    <message>
        <source>The file</source>
        <translation>Die Datei</translation>
    </message>
    <message>
        <source>The share page (previews in chats)</source>
        <translation>Die Teilen-Seite (Vorschau in Chats)</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Capture &amp;Window</source>
        <translation>&amp;Fenster aufnehmen</translation>
    </message>
    <message>
        <source>Capture &amp;last region</source>
        <translation>&amp;Letzten Bereich aufnehmen</translation>
    </message>
    <message>
        <source>Cancel the &amp;delayed capture</source>
        <translation>&amp;Verzögerte Aufnahme abbrechen</translation>
    </message>
    <message>
        <source>Capture a&amp;fter</source>
        <translation>Aufnahme &amp;nach</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Zorvane - Capture in %1 s (click to cancel)</source>
        <translation>Zorvane - Aufnahme in %1 s (Klick bricht ab)</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>Verla&amp;uf</translation>
    </message>
    <message>
        <source>Open from clip&amp;board</source>
        <translation>Aus der &amp;Zwischenablage öffnen</translation>
    </message>
    <message>
        <source>Capture &amp;text</source>
        <translation>&amp;Text erfassen</translation>
    </message>
    <message>
        <source>Show &amp;Zorvane window</source>
        <translation>&amp;Zorvane-Fenster zeigen</translation>
    </message>
    <message>
        <source>&amp;Region</source>
        <translation>&amp;Bereich</translation>
    </message>
    <message>
        <source>&amp;Full screen</source>
        <translation>&amp;Ganzer Bildschirm</translation>
    </message>
    <message>
        <source>&amp;Active window</source>
        <translation>&amp;Aktives Fenster</translation>
    </message>
    <message>
        <source>Capture sc&amp;rolling</source>
        <translation>Aufnahme mit &amp;Blättern</translation>
    </message>
</context>
<context>
    <name>CaptureController</name>
    <message>
        <source>No window has the focus.</source>
        <translation>Kein Fenster hat den Fokus.</translation>
    </message>
    <message>
        <source>Zorvane projects (*.zorvane)</source>
        <translation>Zorvane-Projekte (*.zorvane)</translation>
    </message>
    <message>
        <source>This desktop does not let programs capture a single window. Capture a region around it instead.</source>
        <translation>Diese Arbeitsumgebung lässt Programme kein einzelnes Fenster aufnehmen. Nehmen Sie stattdessen einen Bereich um das Fenster auf.</translation>
    </message>
    <message>
        <source>This desktop does not let programs scroll other windows, so a scrolling capture cannot run here.</source>
        <translation>Dieser Desktop lässt Programme keine fremden Fenster blättern, daher ist eine Aufnahme mit Blättern hier nicht möglich.</translation>
    </message>
    <message>
        <source>The region to scroll lies outside the desktop.</source>
        <translation>Der zu blätternde Bereich liegt außerhalb des Desktops.</translation>
    </message>
    <message>
        <source>There is no window under the pointer to scroll.</source>
        <translation>Unter dem Mauszeiger ist kein Fenster zum Blättern.</translation>
    </message>
</context>
<context>
    <name>CaptureJobs</name>
    <message>
        <source>this output needs the running program</source>
        <translation>diese Ausgabe braucht das laufende Programm</translation>
    </message>
    <message>
        <source>another capture or window has the user's attention</source>
        <translation>eine andere Aufnahme oder ein anderes Fenster ist offen</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the settings ask for a password for each upload: give one with --password (&quot;&quot; for none)</source>
        <translation>die Einstellungen verlangen für jeden Upload ein Passwort: geben Sie es mit --password an (&quot;&quot; für keines)</translation>
    </message>
    <message>
        <source>--password: the chosen uploader takes no password</source>
        <translation>--password: der gewählte Upload-Dienst nimmt kein Passwort an</translation>
    </message>
</context>
<context>
    <name>CaptureCommand</name>
    <message>
        <source>capture needs a mode: region, full, window, active, last or scroll</source>
        <translation>capture braucht einen Modus: region, full, window, active, last oder scroll</translation>
    </message>
    <message>
        <source>--delay needs milliseconds from 0 to 3600000</source>
        <translation>--delay braucht Millisekunden von 0 bis 3600000</translation>
    </message>
    <message>
        <source>--pointer and --no-pointer exclude each other</source>
        <translation>--pointer und --no-pointer schließen einander aus</translation>
    </message>
    <message>
        <source>--path needs a file name</source>
        <translation>--path braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <translation>unbekannte Option: %1</translation>
    </message>
    <message>
        <source>the running Zorvane gave no answer</source>
        <translation>das laufende Zorvane hat nicht geantwortet</translation>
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
        <translation>Aufruf: zorvane [--capture-region]
        zorvane capture region|full|window|active|last|scroll [Optionen]
        zorvane open DATEI...
        zorvane text [--lang CODES] DATEI|-
        zorvane show
        zorvane --version

Ohne Befehl startet Zorvane im Systembereich der Kontrollleiste.

Befehle:
  capture  ein Bild aufnehmen (Modi und Optionen unten)
  open     Bilder oder Projekte im Editor öffnen
  text     den in einem Bild gelesenen Text ausgeben (- liest die Standardeingabe)
  show     das Zorvane-Fenster zeigen

Aufnahmemodi:
  region   einen Bereich auswählen (ein Klick nimmt den ganzen Desktop)
  full     der ganze Desktop
  window   ein Fenster anklicken, um es mit Rahmen aufzunehmen
  active   das Fenster mit dem Fokus
  last     der zuletzt ausgewählte Bereich
  scroll   das Fenster unter dem Mauszeiger (oder --region) bis zum
           Ende blättern und das Gezeigte zu einem langen Bild fügen;
           Escape oder die Schaltfläche „Anhalten“ beenden es mit dem Bisherigen

Optionen:
  --delay MS      MS Millisekunden vor der Aufnahme warten
  --pointer       den Mauszeiger ins Bild zeichnen
  --no-pointer    den Mauszeiger weglassen
  --region X,Y,W,H  der zu blätternde Teil des Desktops (nur scroll)
  --raw           das PNG-Bild auf die Standardausgabe schreiben
  --path FILE     das PNG-Bild in FILE speichern
  --clipboard     das Bild in die Zwischenablage kopieren
  --upload        das Bild hochladen und seinen Link ausgeben
  --password PW   den Upload mit PW schützen (&quot;&quot; für keines); der Befehl
                  fragt nie, und verlangen die Einstellungen für jeden
                  Upload ein Passwort, ist es nötig
  --pin           das Bild auf dem Desktop anheften
  --save          das Bild im Speicherordner unter dem Dateinamensmuster
                  speichern und seinen Pfad ausgeben
  --edit          das Bild im Editor öffnen

Ohne Ausgabeoption geht das Bild dorthin, wo es die Einstellung
„Nach einer Aufnahme“ sagt (in den Editor, wenn nicht geändert).

Ein laufendes Zorvane nimmt auf; ohne eines nimmt dieser Befehl auf.
Rückgabewert: 0 erledigt, 1 abgebrochen, 2 Fehler.
</translation>
    </message>
    <message>
        <source>--password needs a password (&quot;&quot; for none)</source>
        <translation>--password braucht ein Passwort (&quot;&quot; für keines)</translation>
    </message>
    <message>
        <source>--password goes with --upload</source>
        <translation>--password gehört zu --upload</translation>
    </message>
    <message>
        <source>--region needs X,Y,WIDTH,HEIGHT with a positive size</source>
        <translation>--region braucht X,Y,BREITE,HÖHE mit positiver Größe</translation>
    </message>
    <message>
        <source>--region goes with scroll</source>
        <translation>--region gehört zu scroll</translation>
    </message>
</context>
<context>
    <name>PinWindow</name>
    <message>
        <source>Zorvane Pin</source>
        <translation>Zorvane – angeheftet</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>&amp;Opacity</source>
        <translation>&amp;Deckkraft</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>Sch&amp;ließen</translation>
    </message>
</context>
<context>
    <name>CaptureJobServer</name>
    <message>
        <source>the upload failed</source>
        <translation>das Hochladen ist fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>HistoryKeeper</name>
    <message>
        <source>this picture</source>
        <translation>dieses Bild</translation>
    </message>
</context>
<context>
    <name>DesktopNotices</name>
    <message>
        <source>Link copied</source>
        <translation>Link kopiert</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Copy again</source>
        <translation>Erneut kopieren</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Gespeichert unter %1</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Press %1 to capture a region, %2 for the whole screen, or click the tray icon.</source>
        <translation>Zorvane ist im Infobereich. Drücken Sie %1 für einen Bereich, %2 für den ganzen Bildschirm, oder klicken Sie auf das Symbol.</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Press %1 or click the tray icon to capture a region.</source>
        <translation>Zorvane ist im Infobereich. Drücken Sie %1 oder klicken Sie auf das Symbol, um einen Bereich aufzunehmen.</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Click the tray icon to capture a region, or press %1 for the whole screen.</source>
        <translation>Zorvane ist im Infobereich. Klicken Sie auf das Symbol, um einen Bereich aufzunehmen, oder drücken Sie %1 für den ganzen Bildschirm.</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Click the tray icon to capture a region.</source>
        <translation>Zorvane ist im Infobereich. Klicken Sie auf das Symbol, um einen Bereich aufzunehmen.</translation>
    </message>
    <message>
        <source>The picture you were editing was kept in the history.</source>
        <translation>Das Bild, das Sie bearbeitet haben, wurde im Verlauf aufbewahrt.</translation>
    </message>
    <message>
        <source>Zorvane&apos;s window has every capture: this desktop shows no tray icons.</source>
        <translation>Zorvanes Fenster bietet alle Aufnahmen: Diese Arbeitsumgebung zeigt keine Tray-Symbole.</translation>
    </message>
    <message>
        <source>Press %1 to capture a region, %2 for the whole screen.</source>
        <translation>Drücken Sie %1 für einen Bereich, %2 für den ganzen Bildschirm.</translation>
    </message>
    <message>
        <source>Press %1 to capture a region.</source>
        <translation>Drücken Sie %1 für einen Bereich.</translation>
    </message>
    <message>
        <source>Press %1 for the whole screen.</source>
        <translation>Drücken Sie %1 für den ganzen Bildschirm.</translation>
    </message>
    <message>
        <source>To capture with keys, set them up in Settings, on the Hot Keys tab.</source>
        <translation>Für Aufnahmen per Taste richten Sie diese in den Einstellungen auf der Registerkarte „Tastenkürzel“ ein.</translation>
    </message>
</context>
<context>
    <name>PortalScreenSource</name>
    <message>
        <source>The desktop&apos;s screenshot could not be read.</source>
        <translation>Das Bildschirmfoto des Desktops konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The desktop refused the screenshot (it was cancelled or is not allowed).</source>
        <translation>Der Desktop hat das Bildschirmfoto verweigert (abgebrochen oder nicht erlaubt).</translation>
    </message>
    <message>
        <source>The desktop offers no screenshots to programs: the xdg-desktop-portal service is missing or does not answer.</source>
        <translation>Der Desktop bietet Programmen keine Bildschirmfotos an: der Dienst xdg-desktop-portal fehlt oder antwortet nicht.</translation>
    </message>
    <message>
        <source>The desktop did not answer the screenshot request.</source>
        <translation>Der Desktop hat auf die Anfrage nach einem Bildschirmfoto nicht geantwortet.</translation>
    </message>
    <message>
        <source>The desktop could not take the screenshot.</source>
        <translation>Der Desktop konnte das Bildschirmfoto nicht aufnehmen.</translation>
    </message>
    <message>
        <source>The desktop portal runs but offers no screenshots on this desktop: its backend for this desktop is missing. On sway and other wlroots desktops install xdg-desktop-portal-wlr and xdg-desktop-portal-gtk, then log in again.</source>
        <translation>Das Desktop-Portal läuft, bietet auf dieser Arbeitsumgebung aber keine Bildschirmfotos an: Sein Backend für diese Arbeitsumgebung fehlt. Installieren Sie unter sway und anderen wlroots-Arbeitsumgebungen xdg-desktop-portal-wlr und xdg-desktop-portal-gtk und melden Sie sich dann erneut an.</translation>
    </message>
</context>
<context>
    <name>PortalScreenCast</name>
    <message>
        <source>The desktop refused the screen recording (it was cancelled or is not allowed).</source>
        <translation>Der Desktop hat die Bildschirmaufnahme verweigert (abgebrochen oder nicht erlaubt).</translation>
    </message>
    <message>
        <source>The desktop offers no screen recording to programs: the xdg-desktop-portal service is missing or does not answer.</source>
        <translation>Der Desktop bietet Programmen keine Bildschirmaufnahme an: der Dienst xdg-desktop-portal fehlt oder antwortet nicht.</translation>
    </message>
    <message>
        <source>The desktop could not start the screen recording.</source>
        <translation>Der Desktop konnte die Bildschirmaufnahme nicht starten.</translation>
    </message>
    <message>
        <source>The desktop could not start the screen recording: xdg-desktop-portal-wlr found no screen format it can share. It needs the compositor to draw with a graphics card (it cannot record a desktop drawn in software, as in a virtual machine without graphics acceleration).</source>
        <translation>Der Desktop konnte die Bildschirmaufnahme nicht starten: xdg-desktop-portal-wlr fand kein Bildschirmformat, das es teilen kann. Dazu muss der Compositor mit einer Grafikkarte zeichnen (ein in Software gezeichneter Desktop, etwa in einer virtuellen Maschine ohne Grafikbeschleunigung, lässt sich nicht aufnehmen).</translation>
    </message>
</context>
<context>
    <name>PipeWireRecorder</name>
    <message>
        <source>Can&apos;t find %1, recording is not possible.</source>
        <translation>%1 wurde nicht gefunden, Aufnahme nicht möglich.</translation>
    </message>
</context>
<context>
    <name>UploadersBox</name>
    <message>
        <source>%1 (built in)</source>
        <translation>%1 (eingebaut)</translation>
    </message>
    <message>
        <source>%1 cannot be used:
%2</source>
        <translation>%1 kann nicht verwendet werden:
%2</translation>
    </message>
    <message>
        <source>Files go to:</source>
        <translation>Dateien gehen an:</translation>
    </message>
    <message>
        <source>Images go to:</source>
        <translation>Bilder gehen an:</translation>
    </message>
    <message>
        <source>Import uploader</source>
        <translation>Uploader importieren</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importieren...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Upload destinations</source>
        <translation>Upload-Ziele</translation>
    </message>
    <message>
        <source>Uploader files (*.sxcu);;All files (*)</source>
        <translation>Uploader-Dateien (*.sxcu);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>UploaderRequest</name>
    <message>
        <source>The answer gave no link (HTTP %1).</source>
        <translation>Die Antwort enthielt keinen Link (HTTP %1).</translation>
    </message>
    <message>
        <source>The answer is larger than %1 MB and was not read.</source>
        <translation>Die Antwort ist größer als %1 MB und wurde nicht gelesen.</translation>
    </message>
</context>
<context>
    <name>UploaderSyntax</name>
    <message>
        <source>%1 asks for text that an image or file upload does not have</source>
        <translation>%1 verlangt Text, den ein Bild- oder Datei-Upload nicht hat</translation>
    </message>
    <message>
        <source>%1 is not a known placeholder</source>
        <translation>%1 ist kein bekannter Platzhalter</translation>
    </message>
    <message>
        <source>%1 needs a pattern and at most a group</source>
        <translation>%1 braucht ein Muster und höchstens eine Gruppe</translation>
    </message>
    <message>
        <source>%1 needs at least one choice</source>
        <translation>%1 braucht mindestens eine Auswahl</translation>
    </message>
    <message>
        <source>%1 needs exactly one argument</source>
        <translation>%1 braucht genau ein Argument</translation>
    </message>
    <message>
        <source>%1 reads the answer and cannot be sent</source>
        <translation>%1 liest die Antwort und kann nicht gesendet werden</translation>
    </message>
    <message>
        <source>%1 takes no argument</source>
        <translation>%1 nimmt kein Argument</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>&quot;{&quot; without its &quot;}&quot; in %1</source>
        <translation>„{“ ohne „}“ in %1</translation>
    </message>
    <message>
        <source>a placeholder inside another one (%1) is not supported</source>
        <translation>ein Platzhalter in einem anderen (%1) wird nicht unterstützt</translation>
    </message>
    <message>
        <source>the older $…$ placeholders in %1 are not supported</source>
        <translation>die älteren $…$-Platzhalter in %1 werden nicht unterstützt</translation>
    </message>
</context>
<context>
    <name>UploaderFile</name>
    <message>
        <source>%1 &quot;%2&quot; must be a text</source>
        <translation>%1 „%2“ muss ein Text sein</translation>
    </message>
    <message>
        <source>%1 is not a part of uploader files that Zorvane knows</source>
        <translation>%1 ist kein Teil von Uploader-Dateien, den Zorvane kennt</translation>
    </message>
    <message>
        <source>%1 must be a text</source>
        <translation>%1 muss ein Text sein</translation>
    </message>
    <message>
        <source>%1 must be an object of names and texts</source>
        <translation>%1 muss ein Objekt aus Namen und Texten sein</translation>
    </message>
    <message>
        <source>Arguments cannot be sent with Body &quot;Binary&quot; (the file is the body)</source>
        <translation>Arguments können mit Body „Binary“ nicht gesendet werden (die Datei ist der Inhalt)</translation>
    </message>
    <message>
        <source>Body &quot;%1&quot; is not known</source>
        <translation>Body „%1“ ist unbekannt</translation>
    </message>
    <message>
        <source>Body &quot;%1&quot; sends no file (it is for text uploaders and link shorteners): use MultipartFormData or Binary</source>
        <translation>Body „%1“ sendet keine Datei (er ist für Text-Uploader und Link-Kürzer): MultipartFormData oder Binary verwenden</translation>
    </message>
    <message>
        <source>Data (a JSON or XML body) is not supported</source>
        <translation>Data (ein JSON- oder XML-Inhalt) wird nicht unterstützt</translation>
    </message>
    <message>
        <source>DestinationType &quot;%1&quot;: only image and file uploaders are supported</source>
        <translation>DestinationType „%1“: nur Bild- und Datei-Uploader werden unterstützt</translation>
    </message>
    <message>
        <source>FileFormName is missing: the form field that carries the file</source>
        <translation>FileFormName fehlt: das Formularfeld, das die Datei trägt</translation>
    </message>
    <message>
        <source>RegexList (the older $regex$ placeholders) is not supported</source>
        <translation>RegexList (die älteren $regex$-Platzhalter) wird nicht unterstützt</translation>
    </message>
    <message>
        <source>RequestMethod &quot;%1&quot; cannot carry a file: POST, PUT or PATCH</source>
        <translation>RequestMethod „%1“ kann keine Datei tragen: POST, PUT oder PATCH</translation>
    </message>
    <message>
        <source>RequestURL &quot;%1&quot; is not an http or https address</source>
        <translation>RequestURL „%1“ ist keine http- oder https-Adresse</translation>
    </message>
    <message>
        <source>RequestURL is missing</source>
        <translation>RequestURL fehlt</translation>
    </message>
    <message>
        <source>ResponseType &quot;%1&quot; is not supported: only &quot;Text&quot;</source>
        <translation>ResponseType „%1“ wird nicht unterstützt: nur „Text“</translation>
    </message>
    <message>
        <source>header &quot;%1&quot; holds a line break</source>
        <translation>Header „%1“ enthält einen Zeilenumbruch</translation>
    </message>
    <message>
        <source>header name &quot;%1&quot; is not valid</source>
        <translation>Header-Name „%1“ ist ungültig</translation>
    </message>
    <message>
        <source>not a JSON file: %1 at byte %2</source>
        <translation>keine JSON-Datei: %1 bei Byte %2</translation>
    </message>
    <message>
        <source>not an uploader: the file must hold one JSON object</source>
        <translation>kein Uploader: die Datei muss ein JSON-Objekt enthalten</translation>
    </message>
    <message>
        <source>the file is too large for an uploader file</source>
        <translation>die Datei ist zu groß für eine Uploader-Datei</translation>
    </message>
    <message>
        <source>the header Content-Length is the body&apos;s own</source>
        <translation>der Header Content-Length gehört zum Inhalt selbst</translation>
    </message>
    <message>
        <source>the header Content-Type cannot be set for MultipartFormData (the form names its own)</source>
        <translation>der Header Content-Type kann für MultipartFormData nicht gesetzt werden (das Formular nennt seinen eigenen)</translation>
    </message>
    <message>
        <source>more than %1 placeholders</source>
        <translation>mehr als %1 Platzhalter</translation>
    </message>
    <message>
        <source>problems not listed: %1</source>
        <translation>nicht aufgeführte Probleme: %1</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Open the folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) kept on this computer</source>
        <translation>
            <numerusform>%n Bild auf diesem Computer aufbewahrt</numerusform>
            <numerusform>%n Bilder auf diesem Computer aufbewahrt</numerusform>
        </translation>
    </message>
    <message>
        <source>copied</source>
        <translation>kopiert</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>gespeichert</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>hochgeladen</translation>
    </message>
    <message>
        <source>external editor</source>
        <translation>externer Editor</translation>
    </message>
    <message>
        <source>discarded</source>
        <translation>verworfen</translation>
    </message>
    <message>
        <source>kept unsaved</source>
        <translation>ungespeichert aufbewahrt</translation>
    </message>
    <message>
        <source>%1 x %2, %3</source>
        <translation>%1 x %2, %3</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>%1 Files (*.%2);;All Files (*)</source>
        <translation>%1-Dateien (*.%2);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1:
%2</source>
        <translation>Das Bild konnte nicht unter %1 gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>Delete this picture from the history?</source>
        <translation>Dieses Bild aus dem Verlauf löschen?</translation>
    </message>
</context>
<context>
    <name>ProjectFile</name>
    <message>
        <source>more than %1 MB of annotations</source>
        <translation>mehr als %1 MB an Anmerkungen</translation>
    </message>
    <message>
        <source>The project %1 is larger than Zorvane can open: %2.</source>
        <translation>Das Projekt %1 ist größer, als Zorvane öffnen kann: %2.</translation>
    </message>
    <message>
        <source>a picture of %1 × %2 pixels</source>
        <translation>ein Bild mit %1 × %2 Pixeln</translation>
    </message>
    <message>
        <source>%1 points in its drawings</source>
        <translation>%1 Punkte in den Zeichnungen</translation>
    </message>
    <message>
        <source>%1 characters of text</source>
        <translation>%1 Zeichen Text</translation>
    </message>
    <message>
        <source>The project could not be put together.</source>
        <translation>Das Projekt konnte nicht zusammengestellt werden.</translation>
    </message>
    <message>
        <source>The project %1 could not be opened:
%2</source>
        <translation>Das Projekt %1 konnte nicht geöffnet werden:
%2</translation>
    </message>
    <message>
        <source>The file %1 is not a Zorvane project or it is damaged.</source>
        <translation>Die Datei %1 ist kein Zorvane-Projekt oder sie ist beschädigt.</translation>
    </message>
    <message>
        <source>The project %1 was made by a newer version of Zorvane (project format %2); this version opens projects up to format %3. Update Zorvane to open it.</source>
        <translation>Das Projekt %1 wurde mit einer neueren Zorvane-Version erstellt (Projektformat %2); diese Version öffnet Projekte bis Format %3. Aktualisieren Sie Zorvane, um es zu öffnen.</translation>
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
        <translation>Das kopierte Bild verschwindet beim Beenden von Zorvane aus der Zwischenablage: Es läuft kein Zwischenablage-Verwalter, der es aufbewahrt. Trotzdem beenden?</translation>
    </message>
</context>
<context>
    <name>RecognitionLanguages</name>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>No language data for text recognition is installed. Install the Debian package %1.</source>
        <translation>Es sind keine Sprachdaten für die Texterkennung installiert. Installieren Sie das Debian-Paket %1.</translation>
    </message>
    <message>
        <source>The language data chosen for text recognition is not installed. Install the Debian package %1, or choose other languages in Settings.</source>
        <translation>Die für die Texterkennung gewählten Sprachdaten sind nicht installiert. Installieren Sie das Debian-Paket %1 oder wählen Sie in den Einstellungen andere Sprachen.</translation>
    </message>
</context>
<context>
    <name>TextRecognition</name>
    <message>
        <source>The language data for text recognition could not be loaded from %1. Reinstall the Debian package %2.</source>
        <translation>Die Sprachdaten für die Texterkennung konnten nicht aus %1 geladen werden. Installieren Sie das Debian-Paket %2 neu.</translation>
    </message>
    <message>
        <source>The picture is empty.</source>
        <translation>Das Bild ist leer.</translation>
    </message>
    <message>
        <source>The text reader %1 could not be loaded: %2</source>
        <translation>Die Texterkennung %1 konnte nicht geladen werden: %2</translation>
    </message>
</context>
<context>
    <name>TextLanguagesBox</name>
    <message>
        <source>Languages of Capture text</source>
        <translation>Sprachen für „Text erfassen“</translation>
    </message>
</context>
<context>
    <name>RecognitionProgress</name>
    <message>
        <source>Reading text</source>
        <translation>Text wird gelesen</translation>
    </message>
    <message>
        <source>Reading text...</source>
        <translation>Text wird gelesen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TextCapture</name>
    <message>
        <source>No text was found in the picture.</source>
        <translation>Im Bild wurde kein Text gefunden.</translation>
    </message>
    <message>
        <source>Text copied: %1</source>
        <translation>Text kopiert: %1</translation>
    </message>
    <message>
        <source>Click here to open %1</source>
        <translation>Hier klicken, um %1 zu öffnen</translation>
    </message>
</context>
<context>
    <name>TextCli</name>
    <message>
        <source>--lang needs language codes</source>
        <translation>--lang braucht Sprachcodes</translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <translation>unbekannte Option: %1</translation>
    </message>
    <message>
        <source>text needs a picture file, or - for standard input</source>
        <translation>text braucht eine Bilddatei oder - für die Standardeingabe</translation>
    </message>
    <message>
        <source>cannot read a picture from %1</source>
        <translation>aus %1 kann kein Bild gelesen werden</translation>
    </message>
    <message>
        <source>Usage: zorvane text [--lang CODES] FILE|-

Prints the QR and bar codes, then the text, read from the picture FILE
(- reads it from standard input).

  --lang CODES   the languages of the text, e.g. eng+rus+deu (default: as
                 chosen in Settings)

Exit status: 0 done, 2 error.
</source>
        <translation>Aufruf: zorvane text [--lang CODES] DATEI|-

Gibt die QR- und Strichcodes, dann den Text aus, die im Bild DATEI gelesen
wurden (- liest es von der Standardeingabe).

  --lang CODES   die Sprachen des Textes, z. B. eng+rus+deu (Standard: wie
                 in den Einstellungen gewählt)

Rückgabewert: 0 erledigt, 2 Fehler.
</translation>
    </message>
</context>
<context>
    <name>FileNamePattern</name>
    <message>
        <source>The file name pattern is empty.</source>
        <translation>Das Dateinamensmuster ist leer.</translation>
    </message>
    <message>
        <source>A file name pattern cannot contain / or \.</source>
        <translation>Ein Dateinamensmuster darf / und \ nicht enthalten.</translation>
    </message>
    <message>
        <source>A file name pattern cannot contain control characters.</source>
        <translation>Ein Dateinamensmuster darf keine Steuerzeichen enthalten.</translation>
    </message>
    <message>
        <source>The file name pattern gives no usable name.</source>
        <translation>Das Dateinamensmuster ergibt keinen brauchbaren Namen.</translation>
    </message>
    <message>
        <source>The file name pattern is too long.</source>
        <translation>Das Dateinamensmuster ist zu lang.</translation>
    </message>
</context>
<context>
    <name>PictureSaver</name>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The folder %1 already has a file named %2; it was left as it is. Add {n} to the file name pattern to number the pictures.</source>
        <translation>Im Ordner %1 gibt es schon eine Datei namens %2; sie bleibt unverändert. Fügen Sie {n} in das Dateinamensmuster ein, um die Bilder zu nummerieren.</translation>
    </message>
    <message>
        <source>There is no picture.</source>
        <translation>Es gibt kein Bild.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>Der Ordner existiert nicht.</translation>
    </message>
    <message>
        <source>The folder cannot be written to.</source>
        <translation>In den Ordner kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>A file named %1 is there already; it was left as it is.</source>
        <translation>Eine Datei namens %1 ist schon da; sie bleibt unverändert.</translation>
    </message>
    <message>
        <source>The picture could not be encoded.</source>
        <translation>Das Bild konnte nicht kodiert werden.</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1:
%2</source>
        <translation>Das Bild konnte nicht unter %1 gespeichert werden:
%2</translation>
    </message>
    <message>
        <source>This system cannot write %1 pictures (the Qt image format plugins are missing).</source>
        <translation>Dieses System kann keine %1-Bilder schreiben (die Qt-Bildformat-Plugins fehlen).</translation>
    </message>
</context>
<context>
    <name>AfterCapture</name>
    <message>
        <source>this picture</source>
        <translation>dieses Bild</translation>
    </message>
</context>
<context>
    <name>SavingPage</name>
    <message>
        <source>Choose the folder for pictures</source>
        <translation>Ordner für Bilder wählen</translation>
    </message>
    <message>
        <source>Window title</source>
        <translation>Fenstertitel</translation>
    </message>
    <message>
        <source>For example: %1</source>
        <translation>Zum Beispiel: %1</translation>
    </message>
    <message>
        <source>Save to:</source>
        <translation>Speichern in:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Wählen...</translation>
    </message>
    <message>
        <source>File names:</source>
        <translation>Dateinamen:</translation>
    </message>
    <message>
        <source>%Y year, %m month, %d day, %H hour, %M minute, %S second,
{title} window title, {w} width, {h} height,
{n} a number that never replaces a file</source>
        <translation>%Y Jahr, %m Monat, %d Tag, %H Stunde, %M Minute, %S Sekunde,
{title} Fenstertitel, {w} Breite, {h} Höhe,
{n} eine Nummer, die nie eine Datei ersetzt</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <source>Ctrl+S saves without asking (Ctrl+Shift+S asks)</source>
        <translation>Strg+S speichert ohne Nachfrage (Strg+Umschalt+S fragt)</translation>
    </message>
    <message>
        <source>Close the editor after saving</source>
        <translation>Editor nach dem Speichern schließen</translation>
    </message>
    <message>
        <source>After a capture</source>
        <translation>Nach einer Aufnahme</translation>
    </message>
    <message>
        <source>Open the editor</source>
        <translation>Editor öffnen</translation>
    </message>
    <message>
        <source>Copy to the clipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Save to the folder</source>
        <translation>Im Ordner speichern</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>Scrolling captures up to:</source>
        <translation>Aufnahmen mit Blättern bis:</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
</context>
<context>
    <name>AreaFrameWindow</name>
    <message>
        <source>Recorded area</source>
        <translation>Aufgenommener Bereich</translation>
    </message>
</context>
<context>
    <name>EditorRecovery</name>
    <message>
        <source>Zorvane did not close properly: the picture you were editing is back in the editor.</source>
        <translation>Zorvane wurde nicht ordnungsgemäß beendet: Das Bild, das Sie bearbeitet haben, ist wieder im Editor.</translation>
    </message>
    <message>
        <source>Zorvane did not close properly: the picture you were editing is back in the editor. The other recovered pictures follow once it is saved, copied, uploaded or closed.</source>
        <translation>Zorvane wurde nicht ordnungsgemäß beendet: Das Bild, das Sie bearbeitet haben, ist wieder im Editor. Die anderen wiederhergestellten Bilder folgen, sobald es gespeichert, kopiert, hochgeladen oder geschlossen ist.</translation>
    </message>
    <message>
        <source>A picture kept from the last session could not be recovered and was removed: %1</source>
        <translation>Ein aus der letzten Sitzung aufbewahrtes Bild konnte nicht wiederhergestellt werden und wurde entfernt: %1</translation>
    </message>
    <message>
        <source>A picture kept from the last session could not be recovered: %1 It was moved to %2.</source>
        <translation>Ein aus der letzten Sitzung aufbewahrtes Bild konnte nicht wiederhergestellt werden: %1 Es wurde nach %2 verschoben.</translation>
    </message>
</context>
<context>
    <name>VideoEntry</name>
    <message>
        <source>Zorvane did not close properly: the recording you were making was kept up to its last second. Save or upload it from the recorder.</source>
        <translation>Zorvane wurde nicht ordnungsgemäß beendet: Die Aufnahme, die Sie gemacht haben, wurde bis zu ihrer letzten Sekunde aufbewahrt. Speichern oder laden Sie sie im Rekorder hoch.</translation>
    </message>
    <message>
        <source>Recording video needs a Zorvane account: sign in or register here.</source>
        <translation>Für Videoaufnahmen brauchen Sie ein Zorvane-Konto: Melden Sie sich hier an oder registrieren Sie sich.</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>&amp;Show password</source>
        <translation>Passwort &amp;anzeigen</translation>
    </message>
</context>
<context>
    <name>HomeWindow</name>
    <message>
        <source>Zorvane Capture</source>
        <translation>Zorvane Aufnahme</translation>
    </message>
    <message>
        <source>Quit Zorvane?</source>
        <translation>Zorvane beenden?</translation>
    </message>
    <message>
        <source>There is no tray icon on this desktop: closing this window quits Zorvane, and its capture hotkeys stop working. Quit Zorvane?</source>
        <translation>Dieser Desktop zeigt kein Symbol im Systembereich: Das Schließen dieses Fensters beendet Zorvane, und seine Aufnahme-Tastenkürzel funktionieren nicht mehr. Zorvane beenden?</translation>
    </message>
</context>
<context>
    <name>AllFilesEntry</name>
    <message>
        <source>Your uploads are kept with your Zorvane account: sign in or register to see them.</source>
        <translation>Ihre Uploads werden bei Ihrem Zorvane-Konto aufbewahrt: Melden Sie sich an oder registrieren Sie sich, um sie zu sehen.</translation>
    </message>
</context>
<context>
    <name>SelectRegionLabel</name>
    <message>
        <source>Enter - accept, Esc - cancel</source>
        <translation>Enter – übernehmen, Esc – abbrechen</translation>
    </message>
</context>
<context>
    <name>ZoomBar</name>
    <message>
        <source>Zoom out (Ctrl+-)</source>
        <translation>Verkleinern (Strg+-)</translation>
    </message>
    <message>
        <source>Zoom in (Ctrl++)</source>
        <translation>Vergrößern (Strg++)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>The whole picture in the window (Ctrl+0)</source>
        <translation>Das ganze Bild im Fenster (Strg+0)</translation>
    </message>
    <message>
        <source>Actual size (Ctrl+1)</source>
        <translation>Originalgröße (Strg+1)</translation>
    </message>
</context>
<context>
    <name>ImageLabel</name>
    <message>
        <source>No preview</source>
        <translation>Keine Vorschau</translation>
    </message>
</context>
<context>
    <name>LanguageSwitcher</name>
    <message>
        <source>The translation &quot;%1&quot; cannot be read, so the language stays as it was. Reinstalling Zorvane brings it back.</source>
        <translation>Die Übersetzung &quot;%1&quot; lässt sich nicht lesen, die Sprache bleibt daher, wie sie war. Eine Neuinstallation von Zorvane stellt sie wieder her.</translation>
    </message>
</context>
<context>
    <name>DesktopShortcuts</name>
    <message>
        <source>Zorvane: capture a region</source>
        <translation>Zorvane: Bereich aufnehmen</translation>
    </message>
    <message>
        <source>Zorvane: capture the full screen</source>
        <translation>Zorvane: ganzen Bildschirm aufnehmen</translation>
    </message>
    <message>
        <source>Zorvane: capture the last region</source>
        <translation>Zorvane: letzten Bereich aufnehmen</translation>
    </message>
    <message>
        <source>gsettings is not installed.</source>
        <translation>gsettings ist nicht installiert.</translation>
    </message>
</context>
<context>
    <name>ScrollCapture</name>
    <message>
        <source>The screen could not be read.</source>
        <translation>Der Bildschirm konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The content moved too far to be joined without a gap: the picture ends where it was certain.</source>
        <translation>Der Inhalt ist zu weit gerückt, um ihn lückenlos anzufügen: Das Bild endet dort, wo es sicher war.</translation>
    </message>
    <message>
        <source>The picture reached its height limit.</source>
        <translation>Das Bild hat seine Höhengrenze erreicht.</translation>
    </message>
</context>
<context>
    <name>ScrollCaptureBar</name>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Scrolling capture</source>
        <translation>Aufnahme mit Blättern</translation>
    </message>
    <message numerus="yes">
        <source>%n px taken</source>
        <translation>
            <numerusform>%n Pixel aufgenommen</numerusform>
            <numerusform>%n Pixel aufgenommen</numerusform>
        </translation>
    </message>
    <message>
        <source>Scroll the view slowly now.</source>
        <translation>Scrollen Sie die Ansicht jetzt langsam.</translation>
    </message>
</context>
<context>
    <name>ManualScrollCapture</name>
    <message>
        <source>The view moved too far between two frames (or back up) to be joined without a gap: the picture ends where it was certain.</source>
        <translation>Die Ansicht hat sich zwischen zwei Bildern zu weit (oder zurück nach oben) bewegt, um lückenlos angefügt zu werden: Das Bild endet dort, wo es sicher war.</translation>
    </message>
</context>
<context>
    <name>ScreenCastFrames</name>
    <message>
        <source>gst-launch-1.0 could not be started, so the screen cannot be watched.</source>
        <translation>gst-launch-1.0 konnte nicht gestartet werden, daher kann der Bildschirm nicht verfolgt werden.</translation>
    </message>
    <message>
        <source>Can&apos;t find gst-launch-1.0, so the screen cannot be watched.</source>
        <translation>gst-launch-1.0 wurde nicht gefunden, daher kann der Bildschirm nicht verfolgt werden.</translation>
    </message>
    <message>
        <source>The shared screen does not show the chosen region.</source>
        <translation>Der freigegebene Bildschirm zeigt den gewählten Bereich nicht.</translation>
    </message>
    <message>
        <source>The screen cast ended.</source>
        <translation>Die Bildschirmübertragung wurde beendet.</translation>
    </message>
    <message>
        <source>The screen cast ended: %1</source>
        <translation>Die Bildschirmübertragung wurde beendet: %1</translation>
    </message>
</context>
<context>
    <name>SoundServer</name>
    <message>
        <source>Can&apos;t find pactl (package pulseaudio-utils), recording sound is not possible.</source>
        <translation>pactl (Paket pulseaudio-utils) wurde nicht gefunden, Ton kann nicht aufgenommen werden.</translation>
    </message>
    <message>
        <source>No sound server answers, so the recording can&apos;t have sound. Start the desktop&apos;s sound service, or choose no sound under Settings → Video.</source>
        <translation>Kein Soundserver antwortet, daher kann die Aufnahme keinen Ton haben. Starten Sie den Sounddienst der Arbeitsfläche oder wählen Sie unter Einstellungen → Video keinen Ton.</translation>
    </message>
    <message>
        <source>The sound server has no output whose sound could be recorded.</source>
        <translation>Der Soundserver hat keine Ausgabe, deren Ton aufgenommen werden könnte.</translation>
    </message>
    <message>
        <source>The sound server has no microphone.</source>
        <translation>Der Soundserver hat kein Mikrofon.</translation>
    </message>
    <message>
        <source>The microphone &quot;%1&quot; is not there any more. Connect it, or choose another one under Settings → Video.</source>
        <translation>Das Mikrofon „%1“ ist nicht mehr da. Schließen Sie es an oder wählen Sie unter Einstellungen → Video ein anderes.</translation>
    </message>
</context>
<context>
    <name>VideoPage</name>
    <message>
        <source>The default microphone</source>
        <translation>Das Standardmikrofon</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (nicht angeschlossen)</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Record:</source>
        <translation>Aufnehmen:</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Kein Ton</translation>
    </message>
    <message>
        <source>The desktop&apos;s sound</source>
        <translation>Den Ton der Arbeitsfläche</translation>
    </message>
    <message>
        <source>The microphone</source>
        <translation>Das Mikrofon</translation>
    </message>
    <message>
        <source>The desktop&apos;s sound and the microphone</source>
        <translation>Den Ton der Arbeitsfläche und das Mikrofon</translation>
    </message>
    <message>
        <source>Microphone:</source>
        <translation>Mikrofon:</translation>
    </message>
    <message>
        <source>A GIF has no sound: choose MP4 in the recorder to record sound.</source>
        <translation>Ein GIF hat keinen Ton: wählen Sie im Rekorder MP4, um Ton aufzunehmen.</translation>
    </message>
</context>
<context>
    <name>ScreenshotPermission</name>
    <message>
        <source>GNOME asks whether Zorvane may take screenshots</source>
        <translation>GNOME fragt, ob Zorvane Bildschirmfotos aufnehmen darf</translation>
    </message>
    <message>
        <source>The question &quot;Allow Applications to Take Screenshots?&quot; comes from Zorvane&apos;s capture. Choose Allow: GNOME remembers it and does not ask again.</source>
        <translation>Die Frage von GNOME, ob Anwendungen Bildschirmfotos aufnehmen dürfen, kommt von Zorvanes Aufnahme. Wählen Sie „Erlauben“: GNOME merkt sich die Antwort und fragt nicht wieder.</translation>
    </message>
    <message>
        <source>GNOME refused the screenshot: its question &quot;Allow Applications to Take Screenshots?&quot; was answered Deny. The next capture asks again; choose Allow there.</source>
        <translation>GNOME hat das Bildschirmfoto verweigert: Seine Frage, ob Anwendungen Bildschirmfotos aufnehmen dürfen, wurde mit „Verweigern“ beantwortet. Die nächste Aufnahme fragt erneut; wählen Sie dort „Erlauben“.</translation>
    </message>
</context>
</TS>
