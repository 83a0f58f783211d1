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
    <message>
        <source>Console output</source>
        <translation>Konsolenausgabe</translation>
    </message>
    <message>
        <source>Commands entered, their answers and the application&apos;s messages</source>
        <translation>Eingegebene Befehle, ihre Antworten und die Meldungen der Anwendung</translation>
    </message>
    <message>
        <source>Run command</source>
        <translation>Befehl ausführen</translation>
    </message>
</context>
<context>
    <name>ShortcutEditor</name>
    <message>
        <source>Configure Shortcuts</source>
        <translation>Tastenkürzel einrichten</translation>
    </message>
    <message>
        <source>Filter by name, id or shortcut</source>
        <translation>Nach Name, Kennung oder Tastenkürzel filtern</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Vorgabe</translation>
    </message>
    <message>
        <source>&amp;Shortcut:</source>
        <translation>&amp;Tastenkürzel:</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>Zu&amp;rücksetzen</translation>
    </message>
    <message>
        <source>&amp;Take Over</source>
        <translation>&amp;Übernehmen</translation>
    </message>
    <message>
        <source>&amp;Keep the Old One</source>
        <translation>Altes &amp;behalten</translation>
    </message>
    <message>
        <source>Reset &amp;All</source>
        <translation>&amp;Alle zurücksetzen</translation>
    </message>
    <message>
        <source>Filter commands</source>
        <translation>Befehle filtern</translation>
    </message>
    <message>
        <source>Commands and their shortcuts</source>
        <translation>Befehle und ihre Tastenkürzel</translation>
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
    <message>
        <source>Open an existing file</source>
        <translation>Eine vorhandene Datei öffnen</translation>
    </message>
</context>
<context>
    <name>Tarvo::QtUi::KyMainWindow</name>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>View toolbar</source>
        <translation>Ansichtswerkzeugleiste</translation>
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
    <message>
        <source>3D view: %1</source>
        <translation>3D-Ansicht: %1</translation>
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
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Save Output As…</source>
        <translation>Ausgabe speichern unter…</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Go to Console</source>
        <translation>Zur Konsole</translation>
    </message>
    <message>
        <source>Save Output As</source>
        <translation>Ausgabe speichern unter</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Could not save the output to %1: %2</source>
        <translation>Die Ausgabe konnte nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The input line is full: it takes %1 characters, and text beyond that was not taken.</source>
        <translation>Die Eingabezeile ist voll: Sie nimmt %1 Zeichen auf, darüber hinausgehender Text wurde nicht übernommen.</translation>
    </message>
    <message>
        <source>The line was not run: it reached the input limit of %1 characters and may have been cut.</source>
        <translation>Die Zeile wurde nicht ausgeführt: Sie hat die Eingabegrenze von %1 Zeichen erreicht und wurde möglicherweise abgeschnitten.</translation>
    </message>
    <message>
        <source>… 1 more character not shown; Copy and Save keep the whole text</source>
        <translation>… 1 weiteres Zeichen nicht angezeigt; Kopieren und Speichern behalten den ganzen Text</translation>
    </message>
    <message>
        <source>… %1 more characters not shown; Copy and Save keep the whole text</source>
        <translation>… %1 weitere Zeichen nicht angezeigt; Kopieren und Speichern behalten den ganzen Text</translation>
    </message>
    <message>
        <source>… 1 earlier line removed</source>
        <translation>… 1 frühere Zeile entfernt</translation>
    </message>
    <message>
        <source>… %1 earlier lines removed</source>
        <translation>… %1 frühere Zeilen entfernt</translation>
    </message>
    <message>
        <source>Unknown command: %1</source>
        <translation>Unbekannter Befehl: %1</translation>
    </message>
    <message>
        <source>Unknown command: %1 (did you mean %2?)</source>
        <translation>Unbekannter Befehl: %1 (meinten Sie %2?)</translation>
    </message>
</context>
<context>
    <name>Tarvo::QtUi::KyRecentFiles</name>
    <message>
        <source>No Recent Files</source>
        <translation>Keine zuletzt geöffneten Dateien</translation>
    </message>
    <message>
        <source>&amp;Clear Menu</source>
        <translation>Menü &amp;leeren</translation>
    </message>
</context>
<context>
    <name>Tarvo::QtUi::KyShortcutEditor</name>
    <message>
        <source>&quot;%1&quot; (%2)</source>
        <translation>„%1“ (%2)</translation>
    </message>
    <message>
        <source>%1 is already the shortcut of %2. Take it over for &quot;%3&quot;?</source>
        <translation>%1 ist bereits das Tastenkürzel von %2. Für „%3“ übernehmen?</translation>
    </message>
</context>
<context>
    <name>Tarvo::QtUi::KyToolBarEditor</name>
    <message>
        <source>--- separator ---</source>
        <translation>--- Trennlinie ---</translation>
    </message>
</context>
<context>
    <name>Tarvo::QtUi::KyViewPresentation</name>
    <message>
        <source>The 3D views cannot draw: they draw into X11 windows, and Qt runs on its &quot;%1&quot; platform. Start the application with QT_QPA_PLATFORM=xcb (on a Wayland desktop this runs it on XWayland), or have it call KyApp::PreferX11Platform before it constructs QApplication.</source>
        <translation>Die 3D-Ansichten können nicht zeichnen: Sie zeichnen in X11-Fenster, und Qt läuft auf seiner Plattform „%1“. Starten Sie die Anwendung mit QT_QPA_PLATFORM=xcb (auf einem Wayland-Desktop läuft sie dann auf XWayland), oder lassen Sie sie KyApp::PreferX11Platform aufrufen, bevor sie QApplication erzeugt.</translation>
    </message>
    <message>
        <source>The 3D views cannot draw: they draw into X11 windows, Qt runs on its &quot;%1&quot; platform, and no X display can be reached (DISPLAY is unset or names no X server). Start the application on an X server, or on a Wayland desktop with XWayland and QT_QPA_PLATFORM=xcb.</source>
        <translation>Die 3D-Ansichten können nicht zeichnen: Sie zeichnen in X11-Fenster, Qt läuft auf seiner Plattform „%1“, und keine X-Anzeige ist erreichbar (DISPLAY ist nicht gesetzt oder nennt keinen X-Server). Starten Sie die Anwendung auf einem X-Server oder auf einem Wayland-Desktop mit XWayland und QT_QPA_PLATFORM=xcb.</translation>
    </message>
</context>
<context>
    <name>Tarvo::QtUi::KyWindow3d</name>
    <message>
        <source>3D view</source>
        <translation>3D-Ansicht</translation>
    </message>
    <message>
        <source>Arrow keys orbit, Shift and the arrow keys pan, + and - zoom, Home fits the model into the view</source>
        <translation>Pfeiltasten drehen, Umschalt und Pfeiltasten verschieben, + und - zoomen, Pos1 passt das Modell in die Ansicht ein</translation>
    </message>
</context>
<context>
    <name>TestManagerWidget</name>
    <message>
        <source>Test Manager</source>
        <translation>Testverwaltung</translation>
    </message>
    <message>
        <source>Test cases</source>
        <translation>Testfälle</translation>
    </message>
    <message>
        <source>Return, Space or a double-click runs the test case on the current view</source>
        <translation>Eingabe, Leertaste oder ein Doppelklick führt den Testfall in der aktuellen Ansicht aus</translation>
    </message>
</context>
<context>
    <name>ToolBarEditor</name>
    <message>
        <source>Configure Toolbars</source>
        <translation>Werkzeugleisten einrichten</translation>
    </message>
    <message>
        <source>&amp;Toolbars (ticked ones are shown):</source>
        <translation>&amp;Werkzeugleisten (angehakte werden gezeigt):</translation>
    </message>
    <message>
        <source>&amp;Entries of the toolbar:</source>
        <translation>&amp;Einträge der Werkzeugleiste:</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>Ent&amp;fernen</translation>
    </message>
    <message>
        <source>Add &amp;Separator</source>
        <translation>&amp;Trennlinie einfügen</translation>
    </message>
    <message>
        <source>&amp;Commands of the window:</source>
        <translation>&amp;Befehle des Fensters:</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;Add to the Toolbar</source>
        <translation>Zur Werkzeugleiste &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Reset to the Command File</source>
        <translation>Auf die Befehlsdatei &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Werkzeugleisten</translation>
    </message>
    <message>
        <source>Entries of the toolbar</source>
        <translation>Einträge der Werkzeugleiste</translation>
    </message>
    <message>
        <source>Filter commands</source>
        <translation>Befehle filtern</translation>
    </message>
    <message>
        <source>Commands of the window</source>
        <translation>Befehle des Fensters</translation>
    </message>
</context>
</TS>
