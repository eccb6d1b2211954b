<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
        <translation>You are not logined</translation>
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
        <source>The file &quot;%1&quot; was not removed.
Error: %2</source>
        <translation>The file &quot;%1&quot; was not removed.
Error: %2</translation>
    </message>
    <message>
        <source>You are don&apos;t upload any file yet.</source>
        <translation>You are don&apos;t upload any file yet.</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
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
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Square (4)&lt;/p&gt;&lt;p&gt;Hold Ctrl to draw a filled square&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <source>Image Files (*.png *.jpg *.bmp *.gif)</source>
        <translation>Image Files (*.png *.jpg *.bmp *.gif)</translation>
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
</context>
<context>
    <name>SelectRegion</name>
    <message>
        <source>SelectRegion</source>
        <translation>SelectRegion</translation>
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
</context>
</TS>
