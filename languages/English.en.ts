<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>LoginForm</name>
    <message>
        <source>Sign In Zorvane</source>
        <translation>Sign In Zorvane</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot; style=&quot;margin: 0px;&quot;&gt;or&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot; style=&quot;margin: 0px;&quot;&gt;or&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Zorvane login</source>
        <translation>Zorvane login</translation>
    </message>
    <message>
        <source>To complete the authorization, enter the code from the site </source>
        <translation>To complete the authorization, enter the code from the site </translation>
    </message>
    <message>
        <source>Error: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Authentication server did not respond.
Try again late.</source>
        <translation>Authentication server did not respond.
Try again late.</translation>
    </message>
    <message>
        <source>Invalid auth code! Try again.</source>
        <translation>Invalid auth code! Try again.</translation>
    </message>
</context>
<context>
    <name>LastFiles</name>
    <message>
        <source>Last your files</source>
        <translation>Last your files</translation>
    </message>
    <message>
        <source>Load data failed!
Error: </source>
        <translation>Load data failed!
Error: </translation>
    </message>
    <message>
        <source>You are not logined</source>
        <translation>You are not signed in</translation>
    </message>
    <message>
        <source>To take full advantage of the program, please log in.</source>
        <translation>To take full advantage of the program, please log in.</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Copy link</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>Remove file!</source>
        <translation>Remove file!</translation>
    </message>
    <message>
        <source>Remove the file &quot;%1&quot;?</source>
        <translation>Remove the file &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Show more</source>
        <translation>Show more</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was not removed.
Error: %2</source>
        <translation>The file &quot;%1&quot; was not removed.
Error: %2</translation>
    </message>
    <message>
        <source>You are don&apos;t upload any file yet.</source>
        <translation>You are don&apos;t upload any file yet.</translation>
    </message>
    <message>
        <source>My account</source>
        <translation>My account</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>This device</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>until %1</translation>
    </message>
    <message numerus="yes">
        <source>%n view(s) left</source>
        <translation>
            <numerusform>%n view left</numerusform>
            <numerusform>%n views left</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>up to %n view(s)</source>
        <translation>
            <numerusform>up to %n view</numerusform>
            <numerusform>up to %n views</numerusform>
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
        <translation>Click a window to capture it
Or select region.
%1+C - to copy color
%1+L - on/off loupe</translation>
    </message>
    <message>
        <source>Just click to capture fullscreen
Or select region.
%1+C - to copy color
%1+L - on/off loupe</source>
        <translation>Just click to capture fullscreen
Or select region.
%1+C - to copy color
%1+L - on/off loupe</translation>
    </message>
</context>
<context>
    <name>Screenshot</name>
    <message>
        <source>Pin the picture on the desktop (Ctrl+P)</source>
        <translation>Pin the picture on the desktop (Ctrl+P)</translation>
    </message>
    <message>
        <source>Zorvane</source>
        <translation>Zorvane</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Crop (1)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Crop (1)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Arrow (2)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Arrow (2)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Line (3)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Line (3)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Square (4)&lt;/p&gt;&lt;p&gt;Hold Ctrl to draw a filled square&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Rectangle (4)&lt;/p&gt;&lt;p&gt;Hold Ctrl to draw a filled rectangle&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Blur (6)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Capture region and add to the bottom of the main picture&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Capture region and add to the bottom of the main picture&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Undo (Ctrl+Z)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Undo (Ctrl+Z)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Redo (Ctrl+U)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Redo (Ctrl+U)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Copy to clipboard (Ctrl+C)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Copy to clipboard (Ctrl+C)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Save (Ctrl+S)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Save (Ctrl+S)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Upload (Ctrl+Space)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Отправить</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Ctrl+Space</source>
        <translation>Ctrl+Space</translation>
    </message>
    <message>
        <source>Zorvane - Click to capture screen</source>
        <translation>Zorvane - Click to capture screen</translation>
    </message>
    <message>
        <source>&amp;Capture Region</source>
        <translation>&amp;Capture Region</translation>
    </message>
    <message>
        <source>&amp;Capture Full Screen</source>
        <translation>&amp;Capture Full Screen</translation>
    </message>
    <message>
        <source>&amp;Capture Video</source>
        <translation>&amp;Capture Video</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Check updates</source>
        <translation>&amp;Check updates</translation>
    </message>
    <message>
        <source>&amp;Send any file</source>
        <translation>&amp;Send any file</translation>
    </message>
    <message>
        <source>&amp;Open image file</source>
        <translation>&amp;Open image file</translation>
    </message>
    <message>
        <source>&amp;All my files / My account</source>
        <translation>&amp;All my files / My account</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Open Image</translation>
    </message>
    <message>
        <source>Image Files (%1)</source>
        <translation>Image Files (%1)</translation>
    </message>
    <message>
        <source>Image very small or is broken!</source>
        <translation>Image very small or is broken!</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Select color</source>
        <translation>Select color</translation>
    </message>
    <message>
        <source>Capture screen first</source>
        <translation>Capture screen first</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>%1 Files (*.%2);;All Files (*)</source>
        <translation>%1 Files (*.%2);;All Files (*)</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1:
%2</source>
        <translation>The picture could not be saved to %1:
%2</translation>
    </message>
    <message>
        <source>External editor</source>
        <translation>External editor</translation>
    </message>
    <message>
        <source>There is no folder for temporary files to save the picture to.</source>
        <translation>There is no folder for temporary files to save the picture to.</translation>
    </message>
    <message>
        <source>The external editor %1 could not be started. The picture was saved to %2.</source>
        <translation>The external editor %1 could not be started. The picture was saved to %2.</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Any Files (*)</source>
        <translation>Any Files (*)</translation>
    </message>
    <message>
        <source>You can&apos;t send file more then 100Mb. Sorry!</source>
        <translation>You can&apos;t send file more than 100 MB. Sorry!</translation>
    </message>
    <message>
        <source>The picture has changes that were not saved, copied or uploaded. Discard them?</source>
        <translation>The picture has changes that were not saved, copied or uploaded. Discard them?</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>The picture could not be written to the folder for temporary files %1 for the upload:
%2</source>
        <translation>The picture could not be written to the folder for temporary files %1 for the upload:
%2</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>The folder does not exist.</translation>
    </message>
    <message>
        <source>this picture</source>
        <translation>this picture</translation>
    </message>
    <message>
        <source>Upload with &amp;options...</source>
        <translation>Upload with &amp;options...</translation>
    </message>
    <message>
        <source>Thinner lines and smaller text</source>
        <translation>Thinner lines and smaller text</translation>
    </message>
    <message>
        <source>Thicker lines and larger text</source>
        <translation>Thicker lines and larger text</translation>
    </message>
    <message>
        <source>Open in the external editor</source>
        <translation>Open in the external editor</translation>
    </message>
    <message>
        <source>Save &amp;project...</source>
        <translation>Save &amp;project...</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>Zorvane projects (*.%1);;All Files (*)</source>
        <translation>Zorvane projects (*.%1);;All Files (*)</translation>
    </message>
    <message>
        <source>The project could not be saved to %1:
%2</source>
        <translation>The project could not be saved to %1:
%2</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Open project</translation>
    </message>
    <message>
        <source>The clipboard holds no picture.</source>
        <translation>The clipboard holds no picture.</translation>
    </message>
    <message>
        <source>Copy text: the text and codes of the picture to the clipboard (Ctrl+Shift+C)</source>
        <translation>Copy text: the text and codes of the picture to the clipboard (Ctrl+Shift+C)</translation>
    </message>
    <message>
        <source>Copy &amp;text</source>
        <translation>Copy &amp;text</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>SelectRegion</name>
    <message>
        <source>SelectRegion</source>
        <translation>SelectRegion</translation>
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
        <translation>Last region</translation>
    </message>
    <message>
        <source>Include the pointer</source>
        <translation>Include the pointer</translation>
    </message>
    <message>
        <source>Window title in file names</source>
        <translation>Window title in file names</translation>
    </message>
    <message>
        <source>Adjust the selection before taking it</source>
        <translation>Adjust the selection before taking it</translation>
    </message>
    <message>
        <source>Show the selection&apos;s size beside it</source>
        <translation>Show the selection&apos;s size beside it</translation>
    </message>
    <message>
        <source>Drawing tools draw over annotations (Ctrl+drag moves them)</source>
        <translation>Drawing tools draw over annotations (Ctrl+drag moves them)</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Active window</source>
        <translation>Active window</translation>
    </message>
    <message>
        <source>Zorvane settings</source>
        <translation>Zorvane settings</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>External editor</source>
        <translation>External editor</translation>
    </message>
    <message>
        <source>Editor not selected</source>
        <translation>Editor not selected</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Show loupe</source>
        <translation>Show loupe</translation>
    </message>
    <message>
        <source>Works only to registered users</source>
        <translation>Works only to registered users</translation>
    </message>
    <message>
        <source>ver</source>
        <translation>ver</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>Hot Keys</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>FullScreen</source>
        <translation>FullScreen</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>You are not logined</source>
        <translation>You are not signed in</translation>
    </message>
    <message>
        <source>To take full advantage of the program, please log in.</source>
        <translation>To take full advantage of the program, please log in.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Logout</translation>
    </message>
    <message>
        <source>ver: %1</source>
        <translation>ver: %1</translation>
    </message>
    <message>
        <source>Watch clipboard</source>
        <translation>Watch clipboard</translation>
    </message>
    <message>
        <source>Choose image editor</source>
        <translation>Choose image editor</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>Load user info failed!
Error: </source>
        <translation>Load user info failed!
Error: </translation>
    </message>
    <message>
        <source>Not active: another program uses this key. Click to choose another one.</source>
        <translation>Not active: another program uses this key. Click to choose another one.</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Sharing</translation>
    </message>
    <message>
        <source>%1: set in the desktop&apos;s settings</source>
        <translation>%1: set in the desktop&apos;s settings</translation>
    </message>
    <message>
        <source>None: bind a key to %1 in the desktop&apos;s keyboard settings</source>
        <translation>None: bind a key to %1 in the desktop&apos;s keyboard settings</translation>
    </message>
    <message>
        <source>None: the tray menu captures the full screen here</source>
        <translation>None: the tray menu captures the full screen here</translation>
    </message>
    <message>
        <source>Send usage statistics</source>
        <translation>Send usage statistics</translation>
    </message>
    <message>
        <source>Notices through the desktop, with buttons</source>
        <translation>Notices through the desktop, with buttons</translation>
    </message>
    <message>
        <source>None: the tray menu captures text here</source>
        <translation>None: the tray menu captures text here</translation>
    </message>
    <message>
        <source>Capture text</source>
        <translation>Capture text</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>Always show the Zorvane window at start</source>
        <translation>Always show the Zorvane window at start</translation>
    </message>
    <message>
        <source>Add these lines to the compositor&apos;s configuration (~/.config/sway/config) and reload it:</source>
        <translation>Add these lines to the compositor&apos;s configuration (~/.config/sway/config) and reload it:</translation>
    </message>
    <message>
        <source>Remove Zorvane&apos;s keys from GNOME&apos;s shortcuts</source>
        <translation>Remove Zorvane&apos;s keys from GNOME&apos;s shortcuts</translation>
    </message>
    <message>
        <source>Add these keys to GNOME&apos;s keyboard shortcuts…</source>
        <translation>Add these keys to GNOME&apos;s keyboard shortcuts…</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>GNOME lets no program take keys of its own. Add these to GNOME&apos;s keyboard shortcuts (Settings → Keyboard), where they can be changed or removed?

%1

GNOME&apos;s own screenshot keys that are the same are set aside until these are removed.</source>
        <translation>GNOME lets no program take keys of its own. Add these to GNOME&apos;s keyboard shortcuts (Settings → Keyboard), where they can be changed or removed?

%1

GNOME&apos;s own screenshot keys that are the same are set aside until these are removed.</translation>
    </message>
    <message>
        <source>GNOME&apos;s keyboard shortcuts could not be changed: %1</source>
        <translation>GNOME&apos;s keyboard shortcuts could not be changed: %1</translation>
    </message>
    <message>
        <source>Scrolling capture</source>
        <translation>Scrolling capture</translation>
    </message>
</context>
<context>
    <name>UpdateResult</name>
    <message>
        <source>Update completed.</source>
        <translation>Update completed.</translation>
    </message>
    <message>
        <source>See what&apos;s new!</source>
        <translation>See what&apos;s new!</translation>
    </message>
    <message>
        <source>Zorvane update completed</source>
        <translation>Zorvane update completed</translation>
    </message>
    <message>
        <source>Zorvane update error!</source>
        <translation>Zorvane update error!</translation>
    </message>
    <message>
        <source>Update failed. Update manually with the installer. Open site for download?</source>
        <translation>Update failed. Update manually with the installer. Open site for download?</translation>
    </message>
</context>
<context>
    <name>UpdateVerifier</name>
    <message>
        <source>no update key is configured</source>
        <translation>no update key is configured</translation>
    </message>
    <message>
        <source>the configured update key is not a valid key</source>
        <translation>the configured update key is not a valid key</translation>
    </message>
    <message>
        <source>the update description is incomplete</source>
        <translation>the update description is incomplete</translation>
    </message>
    <message>
        <source>the update is meant for another system (%1)</source>
        <translation>the update is meant for another system (%1)</translation>
    </message>
    <message>
        <source>its signature is not valid for the update key</source>
        <translation>its signature is not valid for the update key</translation>
    </message>
    <message>
        <source>the downloaded archive does not have the published size</source>
        <translation>the downloaded archive does not have the published size</translation>
    </message>
    <message>
        <source>the downloaded archive does not match its published checksum</source>
        <translation>the downloaded archive does not match its published checksum</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Check updates...</source>
        <translation>Check updates...</translation>
    </message>
    <message>
        <source>Downloading progress...</source>
        <translation>Downloading progress...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Zorvane update</source>
        <translation>Zorvane update</translation>
    </message>
    <message>
        <source>You have the latest version</source>
        <translation>You have the latest version</translation>
    </message>
    <message>
        <source>Zorvane has new version!</source>
        <translation>Zorvane has new version!</translation>
    </message>
    <message>
        <source>We have new version, download and update it now? Update will be apply automaticly.</source>
        <translation>We have new version, download and update it now? Update will be apply automaticly.</translation>
    </message>
    <message>
        <source>A new version of Zorvane is out, but it cannot be installed here: you may not write to the folder Zorvane is installed in (%1). Download the new version from &lt;a href=&apos;%2&apos;&gt;%2&lt;/a&gt;.</source>
        <translation>A new version of Zorvane is out, but it cannot be installed here: you may not write to the folder Zorvane is installed in (%1). Download the new version from &lt;a href=&apos;%2&apos;&gt;%2&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Can&apos;t download the update file: %1</source>
        <translation>Can&apos;t download the update file: %1</translation>
    </message>
    <message>
        <source>The update was refused and nothing was installed: %1.</source>
        <translation>The update was refused and nothing was installed: %1.</translation>
    </message>
    <message>
        <source>the archive holds an entry that points outside its folder (%1)</source>
        <translation>the archive holds an entry that points outside its folder (%1)</translation>
    </message>
    <message>
        <source>the archive lacks %1, which the program needs</source>
        <translation>the archive lacks %1, which the program needs</translation>
    </message>
    <message>
        <source>Zorvane update error</source>
        <translation>Zorvane update error</translation>
    </message>
    <message>
        <source>Could not check for updates. Check the connection and try again later.</source>
        <translation>Could not check for updates. Check the connection and try again later.</translation>
    </message>
</context>
<context>
    <name>UploadProgress</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Uploading file...</source>
        <translation>Uploading file...</translation>
    </message>
    <message>
        <source>_</source>
        <translation>_</translation>
    </message>
    <message>
        <source>Done! Link copied to clipboard!</source>
        <translation>Done! Link copied to clipboard!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Could not open file: </source>
        <translation>Could not open file: </translation>
    </message>
    <message>
        <source>Zorvane Cloud</source>
        <translation>Zorvane Cloud</translation>
    </message>
    <message>
        <source>Your file</source>
        <translation>Your file</translation>
    </message>
    <message>
        <source>has been uploaded!</source>
        <translation>has been uploaded!</translation>
    </message>
    <message>
        <source>Uploading error!
Response: </source>
        <translation>Uploading error!
Response: </translation>
    </message>
    <message>
        <source>Uploading error!
File save on Desktop/Zorvane

Response: </source>
        <translation>Uploading error!
File saved to Desktop/Zorvane

Response: </translation>
    </message>
    <message>
        <source>Uploading error!
The file stays at %1

Response: </source>
        <translation>Uploading error!
The file stays at %1

Response: </translation>
    </message>
    <message>
        <source>File save on Desktop/Zorvane</source>
        <translation>File saved to Desktop/Zorvane</translation>
    </message>
    <message>
        <source>The file stays at %1</source>
        <translation>The file stays at %1</translation>
    </message>
    <message>
        <source>Getting link...</source>
        <translation>Getting link...</translation>
    </message>
    <message>
        <source>Uploading file</source>
        <translation>Uploading file</translation>
    </message>
    <message>
        <source>Uploading error!</source>
        <translation>Uploading error!</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>A password for %1 (empty: none):</source>
        <translation>A password for %1 (empty: none):</translation>
    </message>
    <message>
        <source>A password for the screenshot (empty: none):</source>
        <translation>A password for the screenshot (empty: none):</translation>
    </message>
</context>
<context>
    <name>VideoRecord</name>
    <message>
        <source>The sound can&apos;t be recorded any more (%1): the recording goes on without it.</source>
        <translation>The sound can&apos;t be recorded any more (%1): the recording goes on without it.</translation>
    </message>
    <message>
        <source>The sound server refused to record &quot;%1&quot;, so nothing was recorded.</source>
        <translation>The sound server refused to record &quot;%1&quot;, so nothing was recorded.</translation>
    </message>
    <message>
        <source>Video Recorder</source>
        <translation>Video Recorder</translation>
    </message>
    <message>
        <source>• Record</source>
        <translation>• Record</translation>
    </message>
    <message>
        <source>◼ Stop</source>
        <translation>◼ Stop</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Saving...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Can&apos;t find ffmpeg, recording is not possible.</source>
        <translation>Can&apos;t find ffmpeg, recording is not possible.</translation>
    </message>
    <message>
        <source>Can&apos;t start %1, recording is not possible.</source>
        <translation>Can&apos;t start %1, recording is not possible.</translation>
    </message>
    <message>
        <source>Can&apos;t create a folder for the recording: %1</source>
        <translation>Can&apos;t create a folder for the recording: %1</translation>
    </message>
    <message>
        <source>%1 Files (*.%2)</source>
        <translation>%1 Files (*.%2)</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Could not save the video to %1
%2</source>
        <translation>Could not save the video to %1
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
        <translation>Framerate:</translation>
    </message>
</context>
<context>
    <name>HotkeyService</name>
    <message>
        <source>The hotkeys %1 and %2 do not work: other programs use them. Choose others in Settings, on the Hot Keys tab.</source>
        <translation>The hotkeys %1 and %2 do not work: other programs use them. Choose others in Settings, on the Hot Keys tab.</translation>
    </message>
    <message>
        <source>The hotkey %1 does not work: another program uses it. Choose another one in Settings, on the Hot Keys tab.</source>
        <translation>The hotkey %1 does not work: another program uses it. Choose another one in Settings, on the Hot Keys tab.</translation>
    </message>
</context>
<context>
    <name>ToolRow</name>
    <message>
        <source>Pixelate: hide what is under the box (P)</source>
        <translation>Pixelate: hide what is under the box (P)</translation>
    </message>
    <message>
        <source>Ellipse (E)</source>
        <translation>Ellipse (E)</translation>
    </message>
    <message>
        <source>Freehand pen (F)</source>
        <translation>Freehand pen (F)</translation>
    </message>
    <message>
        <source>Highlighter (H)</source>
        <translation>Highlighter (H)</translation>
    </message>
    <message>
        <source>Numbered step (N)</source>
        <translation>Numbered step (N)</translation>
    </message>
    <message>
        <source>Filled ellipses, highlighter boxes and solid redaction (G)</source>
        <translation>Filled ellipses, highlighter boxes and solid redaction (G)</translation>
    </message>
    <message>
        <source>Text style: plain (O)</source>
        <translation>Text style: plain (O)</translation>
    </message>
    <message>
        <source>Text style: outlined (O)</source>
        <translation>Text style: outlined (O)</translation>
    </message>
    <message>
        <source>Text style: on a box (O)</source>
        <translation>Text style: on a box (O)</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Opacity of new shapes</source>
        <translation>Opacity of new shapes</translation>
    </message>
    <message>
        <source>First step</source>
        <translation>First step</translation>
    </message>
    <message>
        <source>Number of the first numbered step</source>
        <translation>Number of the first numbered step</translation>
    </message>
</context>
<context>
    <name>UploadConsent</name>
    <message>
        <source>Upload %1 (%2) to %3?</source>
        <translation>Upload %1 (%2) to %3?</translation>
    </message>
    <message>
        <source>Anyone with its link can open it.</source>
        <translation>Anyone with its link can open it.</translation>
    </message>
    <message>
        <source>Upload to Zorvane Cloud</source>
        <translation>Upload to Zorvane Cloud</translation>
    </message>
    <message>
        <source>Upload to %1</source>
        <translation>Upload to %1</translation>
    </message>
    <message>
        <source>%1 decides who can open it: the link rules of the Sharing settings do not apply there.</source>
        <translation>%1 decides who can open it: the link rules of the Sharing settings do not apply there.</translation>
    </message>
    <message>
        <source>Only those with its link and the password you will be asked for can open it.</source>
        <translation>Only those with its link and the password you will be asked for can open it.</translation>
    </message>
    <message>
        <source>The link stops working after %1.</source>
        <translation>The link stops working after %1.</translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation>Don&apos;t ask again</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s)</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>It can be opened %n time(s).</source>
        <translation>
            <numerusform>It can be opened %n time.</numerusform>
            <numerusform>It can be opened %n times.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SharingPage</name>
    <message>
        <source>Links work for:</source>
        <translation>Links work for:</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Always</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>1 week</source>
        <translation>1 week</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>Views per link:</source>
        <translation>Views per link:</translation>
    </message>
    <message>
        <source>No limit</source>
        <translation>No limit</translation>
    </message>
    <message>
        <source>Ask for a password for each upload</source>
        <translation>Ask for a password for each upload</translation>
    </message>
    <message>
        <source>Ask before uploading</source>
        <translation>Ask before uploading</translation>
    </message>
    <message>
        <source>Link to copy:</source>
        <translation>Link to copy:</translation>
    </message>
    <message>
        <source>The file</source>
        <translation>The file</translation>
    </message>
    <message>
        <source>The share page (previews in chats)</source>
        <translation>The share page (previews in chats)</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Capture &amp;Window</source>
        <translation>Capture &amp;Window</translation>
    </message>
    <message>
        <source>Capture &amp;last region</source>
        <translation>Capture &amp;last region</translation>
    </message>
    <message>
        <source>Cancel the &amp;delayed capture</source>
        <translation>Cancel the &amp;delayed capture</translation>
    </message>
    <message>
        <source>Capture a&amp;fter</source>
        <translation>Capture a&amp;fter</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Zorvane - Capture in %1 s (click to cancel)</source>
        <translation>Zorvane - Capture in %1 s (click to cancel)</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;History</translation>
    </message>
    <message>
        <source>Open from clip&amp;board</source>
        <translation>Open from clip&amp;board</translation>
    </message>
    <message>
        <source>Capture &amp;text</source>
        <translation>Capture &amp;text</translation>
    </message>
    <message>
        <source>Show &amp;Zorvane window</source>
        <translation>Show &amp;Zorvane window</translation>
    </message>
    <message>
        <source>&amp;Region</source>
        <translation>&amp;Region</translation>
    </message>
    <message>
        <source>&amp;Full screen</source>
        <translation>&amp;Full screen</translation>
    </message>
    <message>
        <source>&amp;Active window</source>
        <translation>&amp;Active window</translation>
    </message>
    <message>
        <source>Capture sc&amp;rolling</source>
        <translation>Capture sc&amp;rolling</translation>
    </message>
</context>
<context>
    <name>CaptureController</name>
    <message>
        <source>No window has the focus.</source>
        <translation>No window has the focus.</translation>
    </message>
    <message>
        <source>Zorvane projects (*.zorvane)</source>
        <translation>Zorvane projects (*.zorvane)</translation>
    </message>
    <message>
        <source>This desktop does not let programs capture a single window. Capture a region around it instead.</source>
        <translation>This desktop does not let programs capture a single window. Capture a region around it instead.</translation>
    </message>
    <message>
        <source>This desktop does not let programs scroll other windows, so a scrolling capture cannot run here.</source>
        <translation>This desktop does not let programs scroll other windows, so a scrolling capture cannot run here.</translation>
    </message>
    <message>
        <source>The region to scroll lies outside the desktop.</source>
        <translation>The region to scroll lies outside the desktop.</translation>
    </message>
    <message>
        <source>There is no window under the pointer to scroll.</source>
        <translation>There is no window under the pointer to scroll.</translation>
    </message>
</context>
<context>
    <name>CaptureJobs</name>
    <message>
        <source>this output needs the running program</source>
        <translation>this output needs the running program</translation>
    </message>
    <message>
        <source>another capture or window has the user's attention</source>
        <translation>another capture or window has the user's attention</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>the settings ask for a password for each upload: give one with --password (&quot;&quot; for none)</source>
        <translation>the settings ask for a password for each upload: give one with --password (&quot;&quot; for none)</translation>
    </message>
    <message>
        <source>--password: the chosen uploader takes no password</source>
        <translation>--password: the chosen uploader takes no password</translation>
    </message>
</context>
<context>
    <name>CaptureCommand</name>
    <message>
        <source>capture needs a mode: region, full, window, active, last or scroll</source>
        <translation>capture needs a mode: region, full, window, active, last or scroll</translation>
    </message>
    <message>
        <source>--delay needs milliseconds from 0 to 3600000</source>
        <translation>--delay needs milliseconds from 0 to 3600000</translation>
    </message>
    <message>
        <source>--pointer and --no-pointer exclude each other</source>
        <translation>--pointer and --no-pointer exclude each other</translation>
    </message>
    <message>
        <source>--path needs a file name</source>
        <translation>--path needs a file name</translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>the running Zorvane gave no answer</source>
        <translation>the running Zorvane gave no answer</translation>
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
        <translation>Usage: zorvane [--capture-region]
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
</translation>
    </message>
    <message>
        <source>--password needs a password (&quot;&quot; for none)</source>
        <translation>--password needs a password (&quot;&quot; for none)</translation>
    </message>
    <message>
        <source>--password goes with --upload</source>
        <translation>--password goes with --upload</translation>
    </message>
    <message>
        <source>--region needs X,Y,WIDTH,HEIGHT with a positive size</source>
        <translation>--region needs X,Y,WIDTH,HEIGHT with a positive size</translation>
    </message>
    <message>
        <source>--region goes with scroll</source>
        <translation>--region goes with scroll</translation>
    </message>
</context>
<context>
    <name>PinWindow</name>
    <message>
        <source>Zorvane Pin</source>
        <translation>Zorvane Pin</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>&amp;Opacity</source>
        <translation>&amp;Opacity</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>C&amp;lose</translation>
    </message>
</context>
<context>
    <name>CaptureJobServer</name>
    <message>
        <source>the upload failed</source>
        <translation>the upload failed</translation>
    </message>
</context>
<context>
    <name>HistoryKeeper</name>
    <message>
        <source>this picture</source>
        <translation>this picture</translation>
    </message>
</context>
<context>
    <name>DesktopNotices</name>
    <message>
        <source>Link copied</source>
        <translation>Link copied</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Copy again</source>
        <translation>Copy again</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Saved to %1</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Press %1 to capture a region, %2 for the whole screen, or click the tray icon.</source>
        <translation>Zorvane is in the tray. Press %1 to capture a region, %2 for the whole screen, or click the tray icon.</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Press %1 or click the tray icon to capture a region.</source>
        <translation>Zorvane is in the tray. Press %1 or click the tray icon to capture a region.</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Click the tray icon to capture a region, or press %1 for the whole screen.</source>
        <translation>Zorvane is in the tray. Click the tray icon to capture a region, or press %1 for the whole screen.</translation>
    </message>
    <message>
        <source>Zorvane is in the tray. Click the tray icon to capture a region.</source>
        <translation>Zorvane is in the tray. Click the tray icon to capture a region.</translation>
    </message>
    <message>
        <source>The picture you were editing was kept in the history.</source>
        <translation>The picture you were editing was kept in the history.</translation>
    </message>
    <message>
        <source>Zorvane&apos;s window has every capture: this desktop shows no tray icons.</source>
        <translation>Zorvane&apos;s window has every capture: this desktop shows no tray icons.</translation>
    </message>
    <message>
        <source>Press %1 to capture a region, %2 for the whole screen.</source>
        <translation>Press %1 to capture a region, %2 for the whole screen.</translation>
    </message>
    <message>
        <source>Press %1 to capture a region.</source>
        <translation>Press %1 to capture a region.</translation>
    </message>
    <message>
        <source>Press %1 for the whole screen.</source>
        <translation>Press %1 for the whole screen.</translation>
    </message>
    <message>
        <source>To capture with keys, set them up in Settings, on the Hot Keys tab.</source>
        <translation>To capture with keys, set them up in Settings, on the Hot Keys tab.</translation>
    </message>
</context>
<context>
    <name>PortalScreenSource</name>
    <message>
        <source>The desktop&apos;s screenshot could not be read.</source>
        <translation>The desktop&apos;s screenshot could not be read.</translation>
    </message>
    <message>
        <source>The desktop refused the screenshot (it was cancelled or is not allowed).</source>
        <translation>The desktop refused the screenshot (it was cancelled or is not allowed).</translation>
    </message>
    <message>
        <source>The desktop offers no screenshots to programs: the xdg-desktop-portal service is missing or does not answer.</source>
        <translation>The desktop offers no screenshots to programs: the xdg-desktop-portal service is missing or does not answer.</translation>
    </message>
    <message>
        <source>The desktop did not answer the screenshot request.</source>
        <translation>The desktop did not answer the screenshot request.</translation>
    </message>
    <message>
        <source>The desktop could not take the screenshot.</source>
        <translation>The desktop could not take the screenshot.</translation>
    </message>
    <message>
        <source>The desktop portal runs but offers no screenshots on this desktop: its backend for this desktop is missing. On sway and other wlroots desktops install xdg-desktop-portal-wlr and xdg-desktop-portal-gtk, then log in again.</source>
        <translation>The desktop portal runs but offers no screenshots on this desktop: its backend for this desktop is missing. On sway and other wlroots desktops install xdg-desktop-portal-wlr and xdg-desktop-portal-gtk, then log in again.</translation>
    </message>
</context>
<context>
    <name>PortalScreenCast</name>
    <message>
        <source>The desktop refused the screen recording (it was cancelled or is not allowed).</source>
        <translation>The desktop refused the screen recording (it was cancelled or is not allowed).</translation>
    </message>
    <message>
        <source>The desktop offers no screen recording to programs: the xdg-desktop-portal service is missing or does not answer.</source>
        <translation>The desktop offers no screen recording to programs: the xdg-desktop-portal service is missing or does not answer.</translation>
    </message>
    <message>
        <source>The desktop could not start the screen recording.</source>
        <translation>The desktop could not start the screen recording.</translation>
    </message>
    <message>
        <source>The desktop could not start the screen recording: xdg-desktop-portal-wlr found no screen format it can share. It needs the compositor to draw with a graphics card (it cannot record a desktop drawn in software, as in a virtual machine without graphics acceleration).</source>
        <translation>The desktop could not start the screen recording: xdg-desktop-portal-wlr found no screen format it can share. It needs the compositor to draw with a graphics card (it cannot record a desktop drawn in software, as in a virtual machine without graphics acceleration).</translation>
    </message>
</context>
<context>
    <name>PipeWireRecorder</name>
    <message>
        <source>Can&apos;t find %1, recording is not possible.</source>
        <translation>Can&apos;t find %1, recording is not possible.</translation>
    </message>
</context>
<context>
    <name>UploadersBox</name>
    <message>
        <source>%1 (built in)</source>
        <translation>%1 (built in)</translation>
    </message>
    <message>
        <source>%1 cannot be used:
%2</source>
        <translation>%1 cannot be used:
%2</translation>
    </message>
    <message>
        <source>Files go to:</source>
        <translation>Files go to:</translation>
    </message>
    <message>
        <source>Images go to:</source>
        <translation>Images go to:</translation>
    </message>
    <message>
        <source>Import uploader</source>
        <translation>Import uploader</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Upload destinations</source>
        <translation>Upload destinations</translation>
    </message>
    <message>
        <source>Uploader files (*.sxcu);;All files (*)</source>
        <translation>Uploader files (*.sxcu);;All files (*)</translation>
    </message>
</context>
<context>
    <name>UploaderRequest</name>
    <message>
        <source>The answer gave no link (HTTP %1).</source>
        <translation>The answer gave no link (HTTP %1).</translation>
    </message>
    <message>
        <source>The answer is larger than %1 MB and was not read.</source>
        <translation>The answer is larger than %1 MB and was not read.</translation>
    </message>
</context>
<context>
    <name>UploaderSyntax</name>
    <message>
        <source>%1 asks for text that an image or file upload does not have</source>
        <translation>%1 asks for text that an image or file upload does not have</translation>
    </message>
    <message>
        <source>%1 is not a known placeholder</source>
        <translation>%1 is not a known placeholder</translation>
    </message>
    <message>
        <source>%1 needs a pattern and at most a group</source>
        <translation>%1 needs a pattern and at most a group</translation>
    </message>
    <message>
        <source>%1 needs at least one choice</source>
        <translation>%1 needs at least one choice</translation>
    </message>
    <message>
        <source>%1 needs exactly one argument</source>
        <translation>%1 needs exactly one argument</translation>
    </message>
    <message>
        <source>%1 reads the answer and cannot be sent</source>
        <translation>%1 reads the answer and cannot be sent</translation>
    </message>
    <message>
        <source>%1 takes no argument</source>
        <translation>%1 takes no argument</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>&quot;{&quot; without its &quot;}&quot; in %1</source>
        <translation>&quot;{&quot; without its &quot;}&quot; in %1</translation>
    </message>
    <message>
        <source>a placeholder inside another one (%1) is not supported</source>
        <translation>a placeholder inside another one (%1) is not supported</translation>
    </message>
    <message>
        <source>the older $…$ placeholders in %1 are not supported</source>
        <translation>the older $…$ placeholders in %1 are not supported</translation>
    </message>
</context>
<context>
    <name>UploaderFile</name>
    <message>
        <source>%1 &quot;%2&quot; must be a text</source>
        <translation>%1 &quot;%2&quot; must be a text</translation>
    </message>
    <message>
        <source>%1 is not a part of uploader files that Zorvane knows</source>
        <translation>%1 is not a part of uploader files that Zorvane knows</translation>
    </message>
    <message>
        <source>%1 must be a text</source>
        <translation>%1 must be a text</translation>
    </message>
    <message>
        <source>%1 must be an object of names and texts</source>
        <translation>%1 must be an object of names and texts</translation>
    </message>
    <message>
        <source>Arguments cannot be sent with Body &quot;Binary&quot; (the file is the body)</source>
        <translation>Arguments cannot be sent with Body &quot;Binary&quot; (the file is the body)</translation>
    </message>
    <message>
        <source>Body &quot;%1&quot; is not known</source>
        <translation>Body &quot;%1&quot; is not known</translation>
    </message>
    <message>
        <source>Body &quot;%1&quot; sends no file (it is for text uploaders and link shorteners): use MultipartFormData or Binary</source>
        <translation>Body &quot;%1&quot; sends no file (it is for text uploaders and link shorteners): use MultipartFormData or Binary</translation>
    </message>
    <message>
        <source>Data (a JSON or XML body) is not supported</source>
        <translation>Data (a JSON or XML body) is not supported</translation>
    </message>
    <message>
        <source>DestinationType &quot;%1&quot;: only image and file uploaders are supported</source>
        <translation>DestinationType &quot;%1&quot;: only image and file uploaders are supported</translation>
    </message>
    <message>
        <source>FileFormName is missing: the form field that carries the file</source>
        <translation>FileFormName is missing: the form field that carries the file</translation>
    </message>
    <message>
        <source>RegexList (the older $regex$ placeholders) is not supported</source>
        <translation>RegexList (the older $regex$ placeholders) is not supported</translation>
    </message>
    <message>
        <source>RequestMethod &quot;%1&quot; cannot carry a file: POST, PUT or PATCH</source>
        <translation>RequestMethod &quot;%1&quot; cannot carry a file: POST, PUT or PATCH</translation>
    </message>
    <message>
        <source>RequestURL &quot;%1&quot; is not an http or https address</source>
        <translation>RequestURL &quot;%1&quot; is not an http or https address</translation>
    </message>
    <message>
        <source>RequestURL is missing</source>
        <translation>RequestURL is missing</translation>
    </message>
    <message>
        <source>ResponseType &quot;%1&quot; is not supported: only &quot;Text&quot;</source>
        <translation>ResponseType &quot;%1&quot; is not supported: only &quot;Text&quot;</translation>
    </message>
    <message>
        <source>header &quot;%1&quot; holds a line break</source>
        <translation>header &quot;%1&quot; holds a line break</translation>
    </message>
    <message>
        <source>header name &quot;%1&quot; is not valid</source>
        <translation>header name &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <source>not a JSON file: %1 at byte %2</source>
        <translation>not a JSON file: %1 at byte %2</translation>
    </message>
    <message>
        <source>not an uploader: the file must hold one JSON object</source>
        <translation>not an uploader: the file must hold one JSON object</translation>
    </message>
    <message>
        <source>the file is too large for an uploader file</source>
        <translation>the file is too large for an uploader file</translation>
    </message>
    <message>
        <source>the header Content-Length is the body&apos;s own</source>
        <translation>the header Content-Length is the body&apos;s own</translation>
    </message>
    <message>
        <source>the header Content-Type cannot be set for MultipartFormData (the form names its own)</source>
        <translation>the header Content-Type cannot be set for MultipartFormData (the form names its own)</translation>
    </message>
    <message>
        <source>more than %1 placeholders</source>
        <translation>more than %1 placeholders</translation>
    </message>
    <message>
        <source>problems not listed: %1</source>
        <translation>problems not listed: %1</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Open the folder</source>
        <translation>Open the folder</translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) kept on this computer</source>
        <translation>
            <numerusform>%n picture kept on this computer</numerusform>
            <numerusform>%n pictures kept on this computer</numerusform>
        </translation>
    </message>
    <message>
        <source>copied</source>
        <translation>copied</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>saved</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>uploaded</translation>
    </message>
    <message>
        <source>external editor</source>
        <translation>external editor</translation>
    </message>
    <message>
        <source>discarded</source>
        <translation>discarded</translation>
    </message>
    <message>
        <source>kept unsaved</source>
        <translation>kept unsaved</translation>
    </message>
    <message>
        <source>%1 x %2, %3</source>
        <translation>%1 x %2, %3</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>%1 Files (*.%2);;All Files (*)</source>
        <translation>%1 Files (*.%2);;All Files (*)</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1:
%2</source>
        <translation>The picture could not be saved to %1:
%2</translation>
    </message>
    <message>
        <source>Delete this picture from the history?</source>
        <translation>Delete this picture from the history?</translation>
    </message>
</context>
<context>
    <name>ProjectFile</name>
    <message>
        <source>more than %1 MB of annotations</source>
        <translation>more than %1 MB of annotations</translation>
    </message>
    <message>
        <source>The project %1 is larger than Zorvane can open: %2.</source>
        <translation>The project %1 is larger than Zorvane can open: %2.</translation>
    </message>
    <message>
        <source>a picture of %1 × %2 pixels</source>
        <translation>a picture of %1 × %2 pixels</translation>
    </message>
    <message>
        <source>%1 points in its drawings</source>
        <translation>%1 points in its drawings</translation>
    </message>
    <message>
        <source>%1 characters of text</source>
        <translation>%1 characters of text</translation>
    </message>
    <message>
        <source>The project could not be put together.</source>
        <translation>The project could not be put together.</translation>
    </message>
    <message>
        <source>The project %1 could not be opened:
%2</source>
        <translation>The project %1 could not be opened:
%2</translation>
    </message>
    <message>
        <source>The file %1 is not a Zorvane project or it is damaged.</source>
        <translation>The file %1 is not a Zorvane project or it is damaged.</translation>
    </message>
    <message>
        <source>The project %1 was made by a newer version of Zorvane (project format %2); this version opens projects up to format %3. Update Zorvane to open it.</source>
        <translation>The project %1 was made by a newer version of Zorvane (project format %2); this version opens projects up to format %3. Update Zorvane to open it.</translation>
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
        <translation>The copied picture leaves the clipboard when Zorvane quits: no clipboard manager runs to keep it. Quit anyway?</translation>
    </message>
</context>
<context>
    <name>RecognitionLanguages</name>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>German</source>
        <translation>German</translation>
    </message>
    <message>
        <source>No language data for text recognition is installed. Install the Debian package %1.</source>
        <translation>No language data for text recognition is installed. Install the Debian package %1.</translation>
    </message>
    <message>
        <source>The language data chosen for text recognition is not installed. Install the Debian package %1, or choose other languages in Settings.</source>
        <translation>The language data chosen for text recognition is not installed. Install the Debian package %1, or choose other languages in Settings.</translation>
    </message>
</context>
<context>
    <name>TextRecognition</name>
    <message>
        <source>The language data for text recognition could not be loaded from %1. Reinstall the Debian package %2.</source>
        <translation>The language data for text recognition could not be loaded from %1. Reinstall the Debian package %2.</translation>
    </message>
    <message>
        <source>The picture is empty.</source>
        <translation>The picture is empty.</translation>
    </message>
    <message>
        <source>The text reader %1 could not be loaded: %2</source>
        <translation>The text reader %1 could not be loaded: %2</translation>
    </message>
</context>
<context>
    <name>TextLanguagesBox</name>
    <message>
        <source>Languages of Capture text</source>
        <translation>Languages of Capture text</translation>
    </message>
</context>
<context>
    <name>RecognitionProgress</name>
    <message>
        <source>Reading text</source>
        <translation>Reading text</translation>
    </message>
    <message>
        <source>Reading text...</source>
        <translation>Reading text...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TextCapture</name>
    <message>
        <source>No text was found in the picture.</source>
        <translation>No text was found in the picture.</translation>
    </message>
    <message>
        <source>Text copied: %1</source>
        <translation>Text copied: %1</translation>
    </message>
    <message>
        <source>Click here to open %1</source>
        <translation>Click here to open %1</translation>
    </message>
</context>
<context>
    <name>TextCli</name>
    <message>
        <source>--lang needs language codes</source>
        <translation>--lang needs language codes</translation>
    </message>
    <message>
        <source>unknown option: %1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>text needs a picture file, or - for standard input</source>
        <translation>text needs a picture file, or - for standard input</translation>
    </message>
    <message>
        <source>cannot read a picture from %1</source>
        <translation>cannot read a picture from %1</translation>
    </message>
    <message>
        <source>Usage: zorvane text [--lang CODES] FILE|-

Prints the QR and bar codes, then the text, read from the picture FILE
(- reads it from standard input).

  --lang CODES   the languages of the text, e.g. eng+rus+deu (default: as
                 chosen in Settings)

Exit status: 0 done, 2 error.
</source>
        <translation>Usage: zorvane text [--lang CODES] FILE|-

Prints the QR and bar codes, then the text, read from the picture FILE
(- reads it from standard input).

  --lang CODES   the languages of the text, e.g. eng+rus+deu (default: as
                 chosen in Settings)

Exit status: 0 done, 2 error.
</translation>
    </message>
</context>
<context>
    <name>FileNamePattern</name>
    <message>
        <source>The file name pattern is empty.</source>
        <translation>The file name pattern is empty.</translation>
    </message>
    <message>
        <source>A file name pattern cannot contain / or \.</source>
        <translation>A file name pattern cannot contain / or \.</translation>
    </message>
    <message>
        <source>A file name pattern cannot contain control characters.</source>
        <translation>A file name pattern cannot contain control characters.</translation>
    </message>
    <message>
        <source>The file name pattern gives no usable name.</source>
        <translation>The file name pattern gives no usable name.</translation>
    </message>
    <message>
        <source>The file name pattern is too long.</source>
        <translation>The file name pattern is too long.</translation>
    </message>
</context>
<context>
    <name>PictureSaver</name>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>The folder %1 could not be created.</translation>
    </message>
    <message>
        <source>The folder %1 already has a file named %2; it was left as it is. Add {n} to the file name pattern to number the pictures.</source>
        <translation>The folder %1 already has a file named %2; it was left as it is. Add {n} to the file name pattern to number the pictures.</translation>
    </message>
    <message>
        <source>There is no picture.</source>
        <translation>There is no picture.</translation>
    </message>
    <message>
        <source>The folder does not exist.</source>
        <translation>The folder does not exist.</translation>
    </message>
    <message>
        <source>The folder cannot be written to.</source>
        <translation>The folder cannot be written to.</translation>
    </message>
    <message>
        <source>A file named %1 is there already; it was left as it is.</source>
        <translation>A file named %1 is there already; it was left as it is.</translation>
    </message>
    <message>
        <source>The picture could not be encoded.</source>
        <translation>The picture could not be encoded.</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1:
%2</source>
        <translation>The picture could not be saved to %1:
%2</translation>
    </message>
    <message>
        <source>This system cannot write %1 pictures (the Qt image format plugins are missing).</source>
        <translation>This system cannot write %1 pictures (the Qt image format plugins are missing).</translation>
    </message>
</context>
<context>
    <name>AfterCapture</name>
    <message>
        <source>this picture</source>
        <translation>this picture</translation>
    </message>
</context>
<context>
    <name>SavingPage</name>
    <message>
        <source>Choose the folder for pictures</source>
        <translation>Choose the folder for pictures</translation>
    </message>
    <message>
        <source>Window title</source>
        <translation>Window title</translation>
    </message>
    <message>
        <source>For example: %1</source>
        <translation>For example: %1</translation>
    </message>
    <message>
        <source>Save to:</source>
        <translation>Save to:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Choose...</translation>
    </message>
    <message>
        <source>File names:</source>
        <translation>File names:</translation>
    </message>
    <message>
        <source>%Y year, %m month, %d day, %H hour, %M minute, %S second,
{title} window title, {w} width, {h} height,
{n} a number that never replaces a file</source>
        <translation>%Y year, %m month, %d day, %H hour, %M minute, %S second,
{title} window title, {w} width, {h} height,
{n} a number that never replaces a file</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Quality:</translation>
    </message>
    <message>
        <source>Ctrl+S saves without asking (Ctrl+Shift+S asks)</source>
        <translation>Ctrl+S saves without asking (Ctrl+Shift+S asks)</translation>
    </message>
    <message>
        <source>Close the editor after saving</source>
        <translation>Close the editor after saving</translation>
    </message>
    <message>
        <source>After a capture</source>
        <translation>After a capture</translation>
    </message>
    <message>
        <source>Open the editor</source>
        <translation>Open the editor</translation>
    </message>
    <message>
        <source>Copy to the clipboard</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>Save to the folder</source>
        <translation>Save to the folder</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Scrolling captures up to:</source>
        <translation>Scrolling captures up to:</translation>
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
        <translation>Recorded area</translation>
    </message>
</context>
<context>
    <name>EditorRecovery</name>
    <message>
        <source>Zorvane did not close properly: the picture you were editing is back in the editor.</source>
        <translation>Zorvane did not close properly: the picture you were editing is back in the editor.</translation>
    </message>
    <message>
        <source>Zorvane did not close properly: the picture you were editing is back in the editor. The other recovered pictures follow once it is saved, copied, uploaded or closed.</source>
        <translation>Zorvane did not close properly: the picture you were editing is back in the editor. The other recovered pictures follow once it is saved, copied, uploaded or closed.</translation>
    </message>
    <message>
        <source>A picture kept from the last session could not be recovered and was removed: %1</source>
        <translation>A picture kept from the last session could not be recovered and was removed: %1</translation>
    </message>
    <message>
        <source>A picture kept from the last session could not be recovered: %1 It was moved to %2.</source>
        <translation>A picture kept from the last session could not be recovered: %1 It was moved to %2.</translation>
    </message>
</context>
<context>
    <name>VideoEntry</name>
    <message>
        <source>Zorvane did not close properly: the recording you were making was kept up to its last second. Save or upload it from the recorder.</source>
        <translation>Zorvane did not close properly: the recording you were making was kept up to its last second. Save or upload it from the recorder.</translation>
    </message>
    <message>
        <source>Recording video needs a Zorvane account: sign in or register here.</source>
        <translation>Recording video needs a Zorvane account: sign in or register here.</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>&amp;Show password</source>
        <translation>&amp;Show password</translation>
    </message>
</context>
<context>
    <name>HomeWindow</name>
    <message>
        <source>Zorvane Capture</source>
        <translation>Zorvane Capture</translation>
    </message>
    <message>
        <source>Quit Zorvane?</source>
        <translation>Quit Zorvane?</translation>
    </message>
    <message>
        <source>There is no tray icon on this desktop: closing this window quits Zorvane, and its capture hotkeys stop working. Quit Zorvane?</source>
        <translation>There is no tray icon on this desktop: closing this window quits Zorvane, and its capture hotkeys stop working. Quit Zorvane?</translation>
    </message>
</context>
<context>
    <name>AllFilesEntry</name>
    <message>
        <source>Your uploads are kept with your Zorvane account: sign in or register to see them.</source>
        <translation>Your uploads are kept with your Zorvane account: sign in or register to see them.</translation>
    </message>
</context>
<context>
    <name>SelectRegionLabel</name>
    <message>
        <source>Enter - accept, Esc - cancel</source>
        <translation>Enter - accept, Esc - cancel</translation>
    </message>
</context>
<context>
    <name>ZoomBar</name>
    <message>
        <source>Zoom out (Ctrl+-)</source>
        <translation>Zoom out (Ctrl+-)</translation>
    </message>
    <message>
        <source>Zoom in (Ctrl++)</source>
        <translation>Zoom in (Ctrl++)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>The whole picture in the window (Ctrl+0)</source>
        <translation>The whole picture in the window (Ctrl+0)</translation>
    </message>
    <message>
        <source>Actual size (Ctrl+1)</source>
        <translation>Actual size (Ctrl+1)</translation>
    </message>
</context>
<context>
    <name>ImageLabel</name>
    <message>
        <source>No preview</source>
        <translation>No preview</translation>
    </message>
</context>
<context>
    <name>LanguageSwitcher</name>
    <message>
        <source>The translation &quot;%1&quot; cannot be read, so the language stays as it was. Reinstalling Zorvane brings it back.</source>
        <translation>The translation &quot;%1&quot; cannot be read, so the language stays as it was. Reinstalling Zorvane brings it back.</translation>
    </message>
</context>
<context>
    <name>DesktopShortcuts</name>
    <message>
        <source>Zorvane: capture a region</source>
        <translation>Zorvane: capture a region</translation>
    </message>
    <message>
        <source>Zorvane: capture the full screen</source>
        <translation>Zorvane: capture the full screen</translation>
    </message>
    <message>
        <source>Zorvane: capture the last region</source>
        <translation>Zorvane: capture the last region</translation>
    </message>
    <message>
        <source>gsettings is not installed.</source>
        <translation>gsettings is not installed.</translation>
    </message>
</context>
<context>
    <name>ScrollCapture</name>
    <message>
        <source>The screen could not be read.</source>
        <translation>The screen could not be read.</translation>
    </message>
    <message>
        <source>The content moved too far to be joined without a gap: the picture ends where it was certain.</source>
        <translation>The content moved too far to be joined without a gap: the picture ends where it was certain.</translation>
    </message>
    <message>
        <source>The picture reached its height limit.</source>
        <translation>The picture reached its height limit.</translation>
    </message>
</context>
<context>
    <name>ScrollCaptureBar</name>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Scrolling capture</source>
        <translation>Scrolling capture</translation>
    </message>
    <message numerus="yes">
        <source>%n px taken</source>
        <translation>
            <numerusform>%n px taken</numerusform>
            <numerusform>%n px taken</numerusform>
        </translation>
    </message>
    <message>
        <source>Scroll the view slowly now.</source>
        <translation>Scroll the view slowly now.</translation>
    </message>
</context>
<context>
    <name>ManualScrollCapture</name>
    <message>
        <source>The view moved too far between two frames (or back up) to be joined without a gap: the picture ends where it was certain.</source>
        <translation>The view moved too far between two frames (or back up) to be joined without a gap: the picture ends where it was certain.</translation>
    </message>
</context>
<context>
    <name>ScreenCastFrames</name>
    <message>
        <source>gst-launch-1.0 could not be started, so the screen cannot be watched.</source>
        <translation>gst-launch-1.0 could not be started, so the screen cannot be watched.</translation>
    </message>
    <message>
        <source>Can&apos;t find gst-launch-1.0, so the screen cannot be watched.</source>
        <translation>Can&apos;t find gst-launch-1.0, so the screen cannot be watched.</translation>
    </message>
    <message>
        <source>The shared screen does not show the chosen region.</source>
        <translation>The shared screen does not show the chosen region.</translation>
    </message>
    <message>
        <source>The screen cast ended.</source>
        <translation>The screen cast ended.</translation>
    </message>
    <message>
        <source>The screen cast ended: %1</source>
        <translation>The screen cast ended: %1</translation>
    </message>
</context>
<context>
    <name>SoundServer</name>
    <message>
        <source>Can&apos;t find pactl (package pulseaudio-utils), recording sound is not possible.</source>
        <translation>Can&apos;t find pactl (package pulseaudio-utils), recording sound is not possible.</translation>
    </message>
    <message>
        <source>No sound server answers, so the recording can&apos;t have sound. Start the desktop&apos;s sound service, or choose no sound under Settings → Video.</source>
        <translation>No sound server answers, so the recording can&apos;t have sound. Start the desktop&apos;s sound service, or choose no sound under Settings → Video.</translation>
    </message>
    <message>
        <source>The sound server has no output whose sound could be recorded.</source>
        <translation>The sound server has no output whose sound could be recorded.</translation>
    </message>
    <message>
        <source>The sound server has no microphone.</source>
        <translation>The sound server has no microphone.</translation>
    </message>
    <message>
        <source>The microphone &quot;%1&quot; is not there any more. Connect it, or choose another one under Settings → Video.</source>
        <translation>The microphone &quot;%1&quot; is not there any more. Connect it, or choose another one under Settings → Video.</translation>
    </message>
</context>
<context>
    <name>VideoPage</name>
    <message>
        <source>The default microphone</source>
        <translation>The default microphone</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (not connected)</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Record:</source>
        <translation>Record:</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>No sound</translation>
    </message>
    <message>
        <source>The desktop&apos;s sound</source>
        <translation>The desktop&apos;s sound</translation>
    </message>
    <message>
        <source>The microphone</source>
        <translation>The microphone</translation>
    </message>
    <message>
        <source>The desktop&apos;s sound and the microphone</source>
        <translation>The desktop&apos;s sound and the microphone</translation>
    </message>
    <message>
        <source>Microphone:</source>
        <translation>Microphone:</translation>
    </message>
    <message>
        <source>A GIF has no sound: choose MP4 in the recorder to record sound.</source>
        <translation>A GIF has no sound: choose MP4 in the recorder to record sound.</translation>
    </message>
</context>
<context>
    <name>ScreenshotPermission</name>
    <message>
        <source>GNOME asks whether Zorvane may take screenshots</source>
        <translation>GNOME asks whether Zorvane may take screenshots</translation>
    </message>
    <message>
        <source>The question &quot;Allow Applications to Take Screenshots?&quot; comes from Zorvane&apos;s capture. Choose Allow: GNOME remembers it and does not ask again.</source>
        <translation>The question &quot;Allow Applications to Take Screenshots?&quot; comes from Zorvane&apos;s capture. Choose Allow: GNOME remembers it and does not ask again.</translation>
    </message>
    <message>
        <source>GNOME refused the screenshot: its question &quot;Allow Applications to Take Screenshots?&quot; was answered Deny. The next capture asks again; choose Allow there.</source>
        <translation>GNOME refused the screenshot: its question &quot;Allow Applications to Take Screenshots?&quot; was answered Deny. The next capture asks again; choose Allow there.</translation>
    </message>
</context>
</TS>
