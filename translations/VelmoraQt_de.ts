<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>&lt;B&gt;PROUDLY POWERED BY THE TARVO GRAPHICS TECHNOLOGY.&lt;/B&gt;</source>
        <translation>&lt;B&gt;STOLZ ANGETRIEBEN VON DER TARVO-GRAFIKTECHNOLOGIE.&lt;/B&gt;</translation>
    </message>
    <message>
        <source>E-Mail: </source>
        <translation>E-Mail: </translation>
    </message>
    <message>
        <source>Website: </source>
        <translation>Webseite: </translation>
    </message>
</context>
<context>
    <name>OutputDockWidget</name>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>Eingabe:</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Execute the command.</source>
        <translation>Den Befehl ausführen.</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
</context>
<context>
    <name>StartPage</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open existing file.</source>
        <translation>Eine vorhandene Datei öffnen.</translation>
    </message>
</context>
<context>
    <name>Tarvo::QtUi::KyMainWindow</name>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
</context>
<context>
    <name>Tarvo::QtUi::KyMainWindowMDI</name>
    <message>
        <source>{3D}</source>
        <translation>{3D}</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>Tarvo::QtUi::KyOutputDockPane</name>
    <message>
        <source>Console</source>
        <translation>Konsole</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>Eingabe:</translation>
    </message>
</context>
<context>
    <name>TestManagerWidget</name>
    <message>
        <source>Test Manager</source>
        <translation>Testverwaltung</translation>
    </message>
</context>
</TS>
