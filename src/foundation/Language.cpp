/*
 * Translates the program's texts into German, and identifiers into readable English, from one
 * fixed table compiled into the code. The free functions at the end are the entry points: they
 * forward to the TLanguage object in GlobalLanguage and leave texts untranslated while there is
 * none. TLanguage holds the table as three parallel lists, in which one row number leads to the
 * key, the English and the German text. The first search builds a sorted index over the keys, and
 * later searches reuse it. A text without a row comes back as it was passed, so a gap in the table
 * shows the key instead of nothing.
 */
#include "Language.h"

#include "UtilGlobals.h"
#include "UtilText.h"

#include <algorithm>
#include <iterator>

namespace {

// The row holds bare pointers to literals so that the whole table can be constexpr; QString
// members would not allow that here. The literals live as long as the program, which LiteralText
// depends on. The rows are filled by position and the three fields have the same type, so
// reordering the fields without reordering every row would swap the languages and still compile.
struct TLanguageRow
{
    // Searches run on this column alone. A key changed here must be changed in the code that
    // passes it too, or the lookup finds nothing and the text appears untranslated. Some keys are
    // whole sentences, others are identifiers such as AllFilters.
    const char16_t *Key;     // the English text as the code writes it
    // This matters where the key is an identifier: AllFilters is shown as "All Filters", VertAxis
    // as "Vertical Axis". Ordinary texts in English never reach this column, because LnStr returns
    // them before it searches.
    const char16_t *English; // shown for the key in English where the inspector asks for it
    // Shown whenever the id is DE, for the inspector and for ordinary texts alike. A text used
    // with LnFormat needs its placeholders in the same order as the key, since arguments are
    // handed out from left to right. In "Delete "%s"?" and ""%s" löschen?" the words change
    // places, but the single %s still receives the first argument.
    const char16_t *German;
};

// The table in its fixed order: key, English display text, German text. A key may occur more
// than once; only its first row is ever found.
// clang-format off
constexpr TLanguageRow LanguageRows[] = {
    {u"--- Debug ---", u"--- Debug ---", u"--- Debug ---"},
    {u"* Restart required", u"* Restart required", u"* Neustart erforderlich"},
    {u"\"%s\" is not a filter.", u"\"%s\" is not a filter.", u"\"%s\" ist kein Filter."},
    {u"%s MB", u"%s MB", u"%s MB"},
    {u"%s bytes", u"%s bytes", u"%s Byte"},
    {u"About", u"About", u"Über"},
    {u"About Korvel", u"About Korvel", u"Über Korvel"},
    {u"Absolute", u"Absolute", u"Absolut"},
    {u"Action", u"Action", u"Aktion"},
    {u"Activate", u"Activate", u"Aktivieren"},
    {u"Active", u"Active", u"Aktiv"},
    {u"Add All", u"Add All", u"Alle hinzufügen"},
    {u"Align", u"Align", u"Ausrichten"},
    {u"Alignment", u"Alignment", u"Ausrichtung"},
    {u"All", u"All", u"Alle"},
    {u"All Levels", u"All Levels", u"Alle Ebenen"},
    {u"All Worksheets", u"All Worksheets", u"Alle Arbeitsblätter"},
    {u"AllFilters", u"All Filters", u"Alle Filter"},
    {u"Alternating Row Background", u"Alternating Row Background", u"Abwechselnder Zeilenhintergrund"},
    {u"An update is available (%s). Start update?", u"An update is available (%s). Start update?", u"Eine Aktualisierung ist vorhanden (%s). Aktualisierung starten?"},
    {u"Apply", u"Apply", u"Übernehmen"},
    {u"Apply All", u"Apply All", u"Alle übernehmen"},
    {u"Area", u"Area", u"Fläche"},
    {u"AreaLinesPen", u"Area Lines Pen", u"Rahmen"},
    {u"ArrowColor", u"Arrow Color", u"Pfeilfarbe"},
    {u"ArrowPosition", u"Arrow Position", u"Pfeilposition"},
    {u"ArrowSize", u"Arrow Size", u"Pfeilgröße"},
    {u"Asc", u"Asc", u"Auf"},
    {u"AppDrilldown", u"App Drilldown", u"App-Drilldown"},
    {u"Attribute", u"Attribute", u"Merkmal"},
    {u"Attributes", u"Attributes", u"Merkmale"},
    {u"Attributes Filter", u"Attributes Filter", u"Merkmalsfilter"},
    {u"Auto", u"Auto", u"Auto"},
    {u"Automatic", u"Automatic", u"Automatisch"},
    {u"AutomaticMaximum", u"Automatic Maximum", u"Automatisches Maximum"},
    {u"AutomaticMinimum", u"Automatic Minimum", u"Automatisches Minimum"},
    {u"Automatic Align", u"Automatic Align", u"Automatisch ausrichten"},
    {u"Average", u"Average", u"Durchschnitt"},
    {u"Axis Visible", u"Axis Visible", u"Achse sichtbar"},
    {u"AxisBehind", u"Axis Behind", u"Achse hinten"},
    {u"AxisValuesFormat", u"Axis Values Format", u"Format der Achsenwerte"},
    {u"AxisVisible", u"Axis Visible", u"Achse sichtbar"},
    {u"A restart of the app is required to activate the language.", u"A restart of the app is required to activate the language.", u"Ein Neustart der App ist erforderlich, um die Sprache zu aktivieren."},
    {u"A restart of the program is required to activate the language.", u"A restart of the program is required to activate the language.", u"Ein Neustart der Anwendung ist erforderlich, um die Sprache zu aktivieren."},
    {u"Back", u"Back", u"Zurück"},
    {u"Bar", u"Bar", u"Balken"},
    {u"BarPen", u"Bar Pen", u"Rahmen"},
    {u"BarWidthPercent", u"Bar Width Percent", u"Balkenbreite in Prozent"},
    {u"Bitmap File", u"Bitmap File", u"Bitmap-Datei"},
    {u"Black", u"Black", u"Schwarz"},
    {u"Blue", u"Blue", u"Blau"},
    {u"Border", u"Border", u"Rahmen"},
    {u"BorderColor", u"Border Color", u"Rahmenfarbe"},
    {u"BorderWidth", u"Border Width", u"Rahmenbreite"},
    {u"Bottom", u"Bottom", u"Unten"},
    {u"BottomAxis", u"Bottom Axis", u"Untere Achse"},
    {u"Browser", u"Browser", u"Browser"},
    {u"Button", u"Button", u"Schaltfläche"},
    {u"Calculated", u"Calculated", u"Berechnet"},
    {u"Calculation", u"Calculation", u"Berechnung"},
    {u"Calculations", u"Calculations", u"Berechnungen"},
    {u"Calculated Number", u"Calculated Number", u"Berechnete Zahl"},
    {u"Calculated Text", u"Calculated Text", u"Berechneter Text"},
    {u"Cancel", u"Cancel", u"Abbrechen"},
    {u"Caption", u"Caption", u"Beschriftung"},
    {u"Caption 1", u"Caption 1", u"Beschriftung 1"},
    {u"Caption 2", u"Caption 2", u"Beschriftung 2"},
    {u"Caption 3", u"Caption 3", u"Beschriftung 3"},
    {u"Caption 4", u"Caption 4", u"Beschriftung 4"},
    {u"Caption 5", u"Caption 5", u"Beschriftung 5"},
    {u"Caption 6", u"Caption 6", u"Beschriftung 6"},
    {u"Caption 7", u"Caption 7", u"Beschriftung 7"},
    {u"Caption 8", u"Caption 8", u"Beschriftung 8"},
    {u"Caption 9", u"Caption 9", u"Beschriftung 9"},
    {u"Caption 10", u"Caption 10", u"Beschriftung 10"},
    {u"Change Password", u"Change Password", u"Kennwort ändern"},
    {u"Change", u"Change", u"Ändern"},
    {u"Change Date", u"Change Date", u"Datum ändern"},
    {u"Chart", u"Chart", u"Diagramm"},
    {u"ChartColor", u"Chart Color", u"Diagrammfarbe"},
    {u"ChartMargin", u"Chart Margin", u"Diagrammrand"},
    {u"ChartPercentColor", u"Chart Percent Color", u"Diagrammfarbe Prozent"},
    {u"ChartSize", u"Chart Size", u"Diagrammgröße"},
    {u"ChartVisible", u"Chart Visible", u"Diagramm sichtbar"},
    {u"Chart3DPercent", u"Chart 3D Percent", u"3D-Tiefe in Prozent"},
    {u"Chart Visible", u"Chart Visible", u"Diagramm sichtbar"},
    {u"Check for update", u"Check for update", u"Nach Aktualisierung suchen"},
    {u"Circled", u"Circled", u"Eingekreist"},
    {u"Class", u"Class", u"Klasse"},
    {u"Clear", u"Clear", u"Leeren"},
    {u"Clear List", u"Clear List", u"Liste leeren"},
    {u"Close", u"Close", u"Schließen"},
    {u"Close All", u"Close All", u"Alle schließen"},
    {u"Code", u"Code", u"Code"},
    {u"Cold", u"Cold", u"Kalt"},
    {u"Collapse", u"Collapse", u"Zuklappen"},
    {u"Color", u"Color", u"Farbe"},
    {u"Color Schema", u"Color Schema", u"Farbschema"},
    {u"ColorEachPoint", u"Color Each Point", u"Jeden Punkt einfärben"},
    {u"Colorful", u"Colorful", u"Farbenfroh"},
    {u"Colorful 1", u"Colorful 1", u"Farbenfroh 1"},
    {u"Colorful 2", u"Colorful 2", u"Farbenfroh 2"},
    {u"Colorful 3", u"Colorful 3", u"Farbenfroh 3"},
    {u"Colorful 4", u"Colorful 4", u"Farbenfroh 4"},
    {u"ColorLink", u"ColorLink", u"Farbverknüpfung"},
    {u"Colors", u"Colors", u"Farben"},
    {u"ColorSchema", u"Color Schema", u"Farbschema"},
    {u"ColorValue", u"Color Value", u"Farbwert"},
    {u"Column", u"Column", u"Spalte"},
    {u"Column Auto Width", u"Column Auto Width", u"Automatische Spaltenbreite"},
    {u"Column is empty.", u"Column is empty.", u"Spalte ist leer."},
    {u"Column is fixed.", u"Column is fixed.", u"Spalte ist fixiert."},
    {u"ColumnAutoWidth", u"Column Auto Width", u"Automatische Spaltenbreite"},
    {u"ColumnVisible", u"Column Visible", u"Spalte sichtbar"},
    {u"ColumnWidth", u"Column Width", u"Spaltenbreite"},
    {u"Columns", u"Columns", u"Spalten"},
    {u"Command", u"Command", u"Befehl"},
    {u"Command Group", u"Command Group", u"Befehlsgruppe"},
    {u"Command Groups", u"Command Groups", u"Befehlsgruppen"},
    {u"Command Statistic", u"Command Statistic", u"Befehlsstatistik"},
    {u"Command Text", u"Command Text", u"Befehlstext"},
    {u"CommandGroups", u"Command Groups", u"Befehlsgruppen"},
    {u"Commands", u"Commands", u"Befehle"},
    {u"CommandStatistic", u"Command Statistic", u"Befehlsstatistik"},
    {u"CommandText", u"Command Text", u"Befehlstext"},
    {u"Connect", u"Connect", u"Verbinden"},
    {u"Connection", u"Connection", u"Verbindung"},
    {u"Contains", u"Contains", u"Enthält"},
    {u"Content", u"Content", u"Inhalt"},
    {u"Conversion", u"Conversion", u"Umrechnung"},
    {u"Conversions", u"Conversions", u"Umrechnungen"},
    {u"Convert white to transparent?", u"Convert white to transparent?", u"Weiß in Transparent umwandeln?"},
    {u"Copy", u"Copy", u"Kopieren"},
    {u"Count", u"Count", u"Anzahl"},
    {u"Current", u"Current", u"Aktuell"},
    {u"Custom", u"Custom", u"Benutzerdefiniert"},
    {u"Customize", u"Customize", u"Anpassen"},
    {u"Cut", u"Cut", u"Ausschneiden"},
    {u"Data", u"Data", u"Daten"},
    {u"Database", u"Database", u"Datenbank"},
    {u"DateCalc", u"DateCalc", u"Datumsberechnung"},
    {u"DateOffset", u"DateOffset", u"Datumsversatz"},
    {u"Date and Time", u"Date and Time", u"Datum und Uhrzeit"},
    {u"Date Calc", u"Date Calc", u"Datumsberechnung"},
    {u"Date Offset", u"Date Offset", u"Datumsversatz"},
    {u"Day", u"Day", u"Tag"},
    {u"Debug", u"Debug", u"Debug"},
    {u"Debuger", u"Debuger", u"Debugger"},
    {u"Default", u"Default", u"Standard"},
    {u"Default Level", u"Default Level", u"Standardebene"},
    {u"DefaultColor", u"Default Color", u"Standardfarbe"},
    {u"Delete", u"Delete", u"Löschen"},
    {u"Delete \"%s\"?", u"Delete \"%s\"?", u"\"%s\" löschen?"},
    {u"Delete field?", u"Delete field?", u"Feld löschen?"},
    {u"Delete item?", u"Delete item?", u"Element löschen?"},
    {u"Delete items?", u"Delete items?", u"Elemente löschen?"},
    {u"Desc", u"Desc", u"Ab"},
    {u"Design", u"Design", u"Entwurf"},
    {u"Designer", u"Designer", u"Designer"},
    {u"Details", u"Details", u"Details"},
    {u"Dialog", u"Dialog", u"Dialog"},
    {u"Dimension", u"Dimension", u"Dimension"},
    {u"Dimension Format", u"Dimension Format", u"Dimensionsformat"},
    {u"Dimension not in table.", u"Dimension not in table.", u"Dimension nicht in Tabelle."},
    {u"Dimension (Count)", u"Dimension (Count)", u"Dimension (Anzahl)"},
    {u"Dimensions", u"Dimensions", u"Dimensionen"},
    {u"Directory", u"Directory", u"Verzeichnis"},
    {u"Disconnect", u"Disconnect", u"Trennen"},
    {u"Division", u"Division", u"Division"},
    {u"DivisionFixed", u"Division Fixed", u"Division fest"},
    {u"Down", u"Down", u"Ab"},
    {u"DrawEvery", u"DrawEvery", u"Jede n-te zeichnen"},
    {u"DrilldownFilter", u"Drilldown Filter", u"Drilldown-Filter"},
    {u"Duplicate", u"Duplicate", u"Duplizieren"},
    {u"Edit", u"Edit", u"Bearbeiten"},
    {u"Editing", u"Editing", u"Bearbeitung"},
    {u"Editor", u"Editor", u"Editor"},
    {u"Elevation", u"Elevation", u"Höhenwinkel"},
    {u"Empty command.", u"Empty command.", u"Leerer Befehl."},
    {u"Empty visual script.", u"Empty visual script.", u"Leeres visuelles Skript."},
    {u"EmptyColor", u"EmptyColor", u"Farbe für leere Werte"},
    {u"Enabled", u"Enabled", u"Aktiviert"},
    {u"Ends with", u"Ends with", u"Endet mit"},
    {u"English", u"English", u"Englisch"},
    {u"Equal", u"Equal", u"Gleich"},
    {u"Error loading components.", u"Error loading components.", u"Fehler beim Laden der Komonenten."},
    {u"Error loading file.", u"Error loading file.", u"Fehler beim Laden der Datei."},
    {u"Error saving components.", u"Error saving components.", u"Fehler beim Speichern der Komponenten."},
    {u"Exit", u"Exit", u"Beenden"},
    {u"Expand", u"Expand", u"Aufklappen"},
    {u"ExplodeBiggest", u"Explode Biggest", u"Größtes Segment hervorheben"},
    {u"Extended", u"Extended", u"Erweitert"},
    {u"Extended Level", u"Extended Level", u"Erweiterte Ebene"},
    {u"Fall", u"Fall", u"Herbst"},
    {u"Family", u"Family", u"Familie"},
    {u"Field", u"Field", u"Feld"},
    {u"FieldCalc", u"Field Calc", u"Feldberechnung"},
    {u"FieldCaption", u"Field Caption", u"Feldbeschriftung"},
    {u"Fields", u"Fields", u"Felder"},
    {u"FieldSort", u"Field Sort", u"Feldsortierung"},
    {u"Field Filter", u"Field Filter", u"Feldfilter"},
    {u"Field is empty.", u"Field is empty.", u"Feld ist leer."},
    {u"Field \"%s\" is used before in calculation \"%s\". Save anyway?", u"Field \"%s\" is used before in calculation \"%s\". Save anyway?", u"Feld \"%s\" wird zuvor in Berechnung \"%s\" benutzt. Trotzdem speichern?"},
    {u"Field \"%s\" not found. Create calculation?", u"Field \"%s\" not found. Create calculation?", u"Feld \"%s\" nicht gefunden. Berechnung erstellen?"},
    {u"File already exists. Overwrite?", u"File already exists. Overwrite?", u"Datei existiert bereits. Überschreiben?"},
    {u"File already exists.", u"File already exists.", u"Datei existiert bereits."},
    {u"File name is empty.", u"File name is empty.", u"Dateiname ist leer."},
    {u"File", u"File", u"Datei"},
    {u"Files", u"Files", u"Dateien"},
    {u"Filter", u"Filter", u"Filter"},
    {u"Filter \"%s\" not found.", u"Filter \"%s\" not found.", u"Filter \"%s\" nicht gefunden."},
    {u"Filter \"%s\" is empty.", u"Filter \"%s\" is empty.", u"Filter \"%s\" ist leer."},
    {u"Filter \"%s\" is invalid.", u"Filter \"%s\" is invalid.", u"Filter \"%s\" ist ungültig."},
    {u"Filter already exists.", u"Filter already exists.", u"Filter existiert bereits."},
    {u"Filter is empty.", u"Filter is empty.", u"Filter ist leer."},
    {u"FilterKind", u"Filter Kind", u"Filterart"},
    {u"Filters", u"Filters", u"Filter"},
    {u"Find", u"Find", u"Suchen"},
    {u"Fingerprint now:", u"Fingerprint now:", u"Aktueller Fingerabdruck:"},
    {u"Fingerprint of its key (SHA-256):", u"Fingerprint of its key (SHA-256):", u"Fingerabdruck seines Schlüssels (SHA-256):"},
    {u"Finish", u"Finish", u"Fertigstellen"},
    {u"First", u"First", u"Erste"},
    {u"Fixed", u"Fixed", u"Fixiert"},
    {u"Frame", u"Frame", u"Rahmen"},
    {u"Font", u"Font", u"Schriftart"},
    {u"Forget Certificate", u"Forget Certificate", u"Zertifikat vergessen"},
    {u"FontColor", u"Font Color", u"Schriftfarbe"},
    {u"Format", u"Format", u"Format"},
    {u"FormatCaption", u"Format Caption", u"Formatbeschriftung"},
    {u"Function", u"Function", u"Funktion"},
    {u"German", u"German", u"Deutsch"},
    {u"Gradient", u"Gradient", u"Farbverlauf"},
    {u"Gray", u"Gray", u"Grau"},
    {u"Greater", u"Greater", u"Größer"},
    {u"Greater or equal", u"Greater or equal", u"Größer oder gleich"},
    {u"GreaterArrow", u"Greater Arrow", u"Pfeil größer"},
    {u"GreaterArrowColor", u"Greater Arrow Color", u"Pfeilfarbe größer"},
    {u"GreaterColor", u"Greater Color", u"Farbe größer"},
    {u"GreaterTextColor", u"Greater Text Color", u"Textfarbe größer"},
    {u"GreaterValue", u"Greater Value", u"Wert größer"},
    {u"Green", u"Green", u"Grün"},
    {u"Grid", u"Grid", u"Raster"},
    {u"Grid Lines", u"Grid Lines", u"Gitternetzlinien"},
    {u"Grid Visible", u"Grid Visible", u"Raster sichtbar"},
    {u"Group", u"Group", u"Gruppe"},
    {u"GroupCaption", u"Group Caption", u"Gruppenbeschriftung"},
    {u"Groups", u"Groups", u"Gruppen"},
    {u"Groups are not allowed with this kind.", u"Groups are not allowed with this kind.", u"Gruppen sind bei dieser Art nicht erlaubt."},
    {u"GroupsToFilters", u"Groups To Filters", u"Gruppen zu Filtern"},
    {u"Header", u"Header", u"Kopfzeile"},
    {u"HeaderHorzAlign", u"Header Horz Align", u"Horizontale Ausrichtung Kopfzeile"},
    {u"Help", u"Help", u"Hilfe"},
    {u"HorzAlign", u"Horzontal Align", u"Horizontale Ausrichtung"},
    {u"HorizAxis", u"Horizontal Axis", u"Horizontale Achse"},
    {u"HorizOffset", u"Horizontal Offset", u"Horizontaler Versatz"},
    {u"Horizontal Bar", u"Horizontal Bar", u"Horizontaler Balken"},
    {u"HorizSize", u"Horizontal Size", u"Horizontale Größe"},
    {u"Host", u"Host", u"Host"},
    {u"Hover", u"Hover", u"Hover"},
    {u"If the change is expected, choose \"Forget Certificate\" in the logon dialog.", u"If the change is expected, choose \"Forget Certificate\" in the logon dialog.", u"Ist die Änderung erwartet, im Anmeldedialog \"Zertifikat vergessen\" wählen."},
    {u"Image", u"Image", u"Bild"},
    {u"In", u"In", u"In"},
    {u"Indent", u"Indent", u"Einrücken"},
    {u"Info", u"Info", u"Info"},
    {u"Infos", u"Infos", u"Infos"},
    {u"InsideSlice", u"Inside Slice", u"Im Segment"},
    {u"Input", u"Input", u"Eingabe"},
    {u"Inspector not found.", u"Inspector not found.", u"Inspektor nicht gefunden."},
    {u"Internet", u"Internet", u"Internet"},
    {u"Invalid field \"%s\".", u"Invalid field \"%s\".", u"Ungültiges Feld \"%s\"."},
    {u"Invalid field selected.", u"Invalid field selected.", u"Ungültiges Feld ausgewählt."},
    {u"Invalid file name.", u"Invalid file name.", u"Ungültiger Dateiname."},
    {u"Invalid number.", u"Invalid number.", u"Ungültige Zahl."},
    {u"Invalid row.", u"Invalid row.", u"Ungültige Zeile."},
    {u"Invalid visual script.", u"Invalid visual script.", u"Ungültiges visuelles Skript."},
    {u"Invert", u"Invert", u"Umkehren"},
    {u"Inverted", u"Inverted", u"Invertiert"},
    {u"Invisibles", u"Invisibles", u"Unsichtbare"},
    {u"IsGroup", u"IsGroup", u"Ist Gruppe"},
    {u"IsSum", u"IsSum", u"Ist Summe"},
    {u"Item", u"Item", u"Element"},
    {u"ItemEditing", u"ItemEditing", u"Elementbearbeitung"},
    {u"ItemFactor", u"Item Factor", u"Elementfaktor"},
    {u"Items", u"Items", u"Elemente"},
    {u"Items Filter", u"Items Filter", u"Elementfilter"},
    {u"IPv6 Network", u"IPv6 Network", u"IPv6-Netzwerk"},
    {u"JPEG File", u"JPEG File", u"JPEG-Datei"},
    {u"Key", u"Key", u"Schlüssel"},
    {u"Kept fingerprint:", u"Kept fingerprint:", u"Gespeicherter Fingerabdruck:"},
    {u"Kind", u"Kind", u"Art"},
    {u"KpisItalic", u"KPIs Italic", u"KPIs kursiv"},
    {u"Kpis Italic", u"KPIs Italic", u"KPIs kursiv"},
    {u"Label", u"Label", u"Bezeichnung"},
    {u"Labels", u"Labels", u"Bezeichnungen"},
    {u"LabelsAlternate", u"Labels Alternate", u"Bezeichnungen abwechselnd"},
    {u"LabelsAngle", u"Labels Angle", u"Winkel der Bezeichnungen"},
    {u"LabelsFont", u"Labels Font", u"Schriftart der Bezeichnungen"},
    {u"LabelsBackground", u"Labels Background", u"Hintergrund der Bezeichnungen"},
    {u"LabelsMultiLine", u"Labels Multi Line", u"Bezeichnungen mehrzeilig"},
    {u"Language", u"Language", u"Sprache"},
    {u"Last", u"Last", u"Letzte"},
    {u"LastNegativeCaption", u"Last Negative Caption", u"Letzte negative Beschriftung"},
    {u"LastNegativeColor", u"Last Negative Color", u"Letzte negative Farbe"},
    {u"LastPositiveCaption", u"Last Positive Caption", u"Letzte positive Beschriftung"},
    {u"LastPositiveColor", u"Last Positive Color", u"Letzte positive Farbe"},
    {u"Last Negative Caption", u"Last Negative Caption", u"Letzte negative Beschriftung"},
    {u"Last Negative Color", u"Last Negative Color", u"Letzte negative Farbe"},
    {u"Last Positive Color", u"Last Positive Color", u"Letzte positive Farbe"},
    {u"Last Value", u"Last Value", u"Letzter Wert"},
    {u"Layout", u"Layout", u"Layout"},
    {u"Left", u"Left", u"Links"},
    {u"LeftAxis", u"Left Axis", u"Linke Achse"},
    {u"Legend", u"Legend", u"Legende"},
    {u"LegendStyle", u"Legend Style", u"Legendenstil"},
    {u"Legend Visible", u"Legend Visible", u"Legende sichtbar"},
    {u"Less", u"Less", u"Kleiner"},
    {u"Less or equal", u"Less or equal", u"Kleiner oder gleich"},
    {u"LessArrow", u"Less Arrow", u"Pfeil kleiner"},
    {u"LessArrowColor", u"Less Arrow Color", u"Pfeilfarbe kleiner"},
    {u"LessTextColor", u"Less Text Color", u"Textfarbe kleiner"},
    {u"LessColor", u"Less Color", u"Farbe kleiner"},
    {u"LessValue", u"Less Value", u"Wert kleiner"},
    {u"Level", u"Level", u"Ebene"},
    {u"Level 1", u"Level 1", u"Ebene 1"},
    {u"Level 2", u"Level 2", u"Ebene 2"},
    {u"Level 3", u"Level 3", u"Ebene 3"},
    {u"Level 4", u"Level 4", u"Ebene 4"},
    {u"Level 5", u"Level 5", u"Ebene 5"},
    {u"Level 6", u"Level 6", u"Ebene 6"},
    {u"Level 7", u"Level 7", u"Ebene 7"},
    {u"Level 8", u"Level 8", u"Ebene 8"},
    {u"Level 9", u"Level 9", u"Ebene 9"},
    {u"Level 10", u"Level 10", u"Ebene 10"},
    {u"Levels", u"Levels", u"Ebenen"},
    {u"Line", u"Line", u"Linie"},
    {u"LinePen", u"LinePen", u"Rahmen"},
    {u"Lines not shown: %s", u"Lines not shown: %s", u"Nicht angezeigte Zeilen: %s"},
    {u"Link", u"Link", u"Verknüpfung"},
    {u"List", u"List", u"Liste"},
    {u"Load", u"Load", u"Laden"},
    {u"LoadActual", u"Load Actual", u"Aktuelles Element laden"},
    {u"LoadActualOffset", u"Load Actual Offset", u"Versatz für aktuelles Element"},
    {u"LoadSaveSettings", u"Load/Save Settings", u"Einst. laden/speichern"},
    {u"Load File", u"Load File", u"Datei laden"},
    {u"Local: Filters", u"Local: Filters", u"Lokal: Filter"},
    {u"Lookup: Trees", u"Lookup: Trees", u"Nachschlagen: Bäume"},
    {u"Logic", u"Logic", u"Logik"},
    {u"Logoff", u"Logoff", u"Abmelden"},
    {u"Logon", u"Logon", u"Anmelden"},
    {u"Logon to Database", u"Logon to Database", u"An Datenbank anmelden"},
    {u"Lookup: Items", u"Lookup: Items", u"Nachschlagen: Elemente"},
    {u"Lookup: Trees", u"Lookup: Trees", u"Nachschlagen: Bäume"},
    {u"Mac", u"Mac", u"Mac"},
    {u"Map Chart", u"Map Chart", u"Kartendiagramm"},
    {u"Margin", u"Margin", u"Rand"},
    {u"Margins", u"Margins", u"Ränder"},
    {u"Marks", u"Marks", u"Markierungen"},
    {u"MarksLocation", u"Marks Location", u"Position der Markierungen"},
    {u"MarksOnBar", u"Marks On Bar", u"Markierungen auf Balken"},
    {u"Math", u"Math", u"Mathematik"},
    {u"Magenta", u"Magenta", u"Magenta"},
    {u"Max", u"Max", u"Max"},
    {u"MaxColor", u"MaxColor", u"Farbe Maximum"},
    {u"Maximum", u"Maximum", u"Maximum"},
    {u"MaxRecords", u"Max Records", u"Max. Datensätze"},
    {u"Merge Cells", u"Merge Cells", u"Zellen verbinden"},
    {u"Min", u"Min", u"Min"},
    {u"MinColor", u"MinColor", u"Farbe Minimum"},
    {u"Minimum", u"Minimum", u"Minimum"},
    {u"Modern", u"Modern", u"Modern"},
    {u"Monochromatic", u"Monochromatic", u"Einfarbig"},
    {u"Monochromatic 1", u"Monochromatic 1", u"Einfarbig 1"},
    {u"Monochromatic 2", u"Monochromatic 2", u"Einfarbig 2"},
    {u"Monochromatic 3", u"Monochromatic 3", u"Einfarbig 3"},
    {u"Monochromatic 4", u"Monochromatic 4", u"Einfarbig 4"},
    {u"Monochromatic 5", u"Monochromatic 5", u"Einfarbig 5"},
    {u"Monochromatic 6", u"Monochromatic 6", u"Einfarbig 6"},
    {u"Monochromatic 7", u"Monochromatic 7", u"Einfarbig 7"},
    {u"Monochromatic 8", u"Monochromatic 8", u"Einfarbig 8"},
    {u"Monochromatic 9", u"Monochromatic 9", u"Einfarbig 9"},
    {u"Monochromatic 10", u"Monochromatic 10", u"Einfarbig 10"},
    {u"Monochromatic 11", u"Monochromatic 11", u"Einfarbig 11"},
    {u"Monochromatic 12", u"Monochromatic 12", u"Einfarbig 12"},
    {u"Monochromatic 13", u"Monochromatic 13", u"Einfarbig 13"},
    {u"More", u"More", u"Mehr"},
    {u"Move Down", u"Move Down", u"Nach unten"},
    {u"Move Left", u"Move Left", u"Nach links"},
    {u"Move Right", u"Move Right", u"Nach rechts"},
    {u"Move Up", u"Move Up", u"Nach oben"},
    {u"MultiArea", u"MultiArea", u"Mehrfachfläche"},
    {u"MultiBar", u"Multi Bar", u"Mehrfachbalken"},
    {u"Multiselect", u"Multiselect", u"Mehrfachauswahl"},
    {u"Name", u"Name", u"Name"},
    {u"Name is empty.", u"Name is empty.", u"Name ist leer."},
    {u"Negative Caption", u"Negative Caption", u"Negative Beschriftung"},
    {u"Negative Color", u"Negative Color", u"Negative Farbe"},
    {u"NegativeCaption", u"Negative Caption", u"Negative Beschriftung"},
    {u"NegativeColor", u"Negative Color", u"Negative Farbe"},
    {u"New", u"New", u"Neu"},
    {u"New Calculated", u"New Calculated", u"Neues berechnetes Feld"},
    {u"New Conversion", u"New Conversion", u"Neue Umrechnung"},
    {u"New File", u"New File", u"Neue Datei"},
    {u"New Item", u"New Item", u"Neues Element"},
    {u"New Name", u"New Name", u"Neuer Name"},
    {u"New Series", u"New Series", u"Neue Reihe"},
    {u"New Password", u"New Password", u"Neues Kennwort"},
    {u"New Sum", u"New Sum", u"Neue Summe"},
    {u"New Value", u"New Value", u"Neuer Wert"},
    {u"Next", u"Next", u"Weiter"},
    {u"No \"OK\"", u"No \"OK\"", u"Keine \"OK\""},
    {u"No calculation selected.", u"No calculation selected.", u"Keine Berechnung ausgewählt."},
    {u"No date calc selected.", u"No date calc selected.", u"Keine Datumsberechnung ausgewählt."},
    {u"No dimension.", u"No dimension.", u"Keine Dimension."},
    {u"No dimension selected.", u"No dimension selected.", u"Keine Dimension ausgewählt."},
    {u"No field selected.", u"No field selected.", u"Kein Feld ausgewählt."},
    {u"No filters. Connect anyway?", u"No filters. Connect anyway?", u"Keine Filter. Trotzdem verbinden?"},
    {u"No Level", u"No Level", u"Keine Ebene"},
    {u"No subtable selected.", u"No subtable selected.", u"Keine Untertabelle ausgewählt."},
    {u"No subtree selected.", u"No subtree selected.", u"Kein Unterbaum ausgewählt."},
    {u"No table", u"No table", u"Keine Tabelle"},
    {u"No table selected.", u"No table selected.", u"Keine Tabelle ausgewählt."},
    {u"No tablecalculation selected.", u"No tablecalculation selected.", u"Keine Tabellenberechnung ausgewählt."},
    {u"No template.", u"No template.", u"Keine Vorlage."},
    {u"No trusted authority vouches for the certificate of server %s.", u"No trusted authority vouches for the certificate of server %s.", u"Für das Zertifikat des Servers %s bürgt keine vertrauenswürdige Stelle."},
    {u"No tree", u"No tree", u"Kein Baum"},
    {u"No tree selected.", u"No tree selected.", u"Kein Baum ausgewählt."},
    {u"No update available.", u"No update available.", u"Keine Aktualisierung vorhanden."},
    {u"No worksheet.", u"No worksheet.", u"Kein Arbeitsblatt."},
    {u"None", u"None", u"Ohne"},
    {u"NotEmpty", u"Not Empty", u"Nicht leer"},
    {u"Not connected.", u"Not connected.", u"Nicht angemeldet."},
    {u"Not contains", u"Not contains", u"Enthält nicht"},
    {u"Not equal", u"Not equal", u"Nicht gleich"},
    {u"Nothing to print.", u"Nothing to print.", u"Nichts zu drucken."},
    {u"Nothing to share.", u"Nothing to share.", u"Nichts zu teilen."},
    {u"Nothing selected.", u"Nothing selected.", u"Nichts ausgewählt."},
    {u"NullFactor", u"Null Factor", u"Nullfaktor"},
    {u"Nulls", u"Nulls", u"Nullwerte"},
    {u"Number", u"Number", u"Zahl"},
    {u"Numbers", u"Numbers", u"Zahlen"},
    {u"Object", u"Object", u"Objekt"},
    {u"Objects", u"Objects", u"Objekte"},
    {u"Offset Year", u"Offset Year", u"Jahresversatz"},
    {u"Offset Year to Date", u"Offset Year to Date", u"Jahresversatz bis dato"},
    {u"Office", u"Office", u"Office"},
    {u"Office Blue", u"Office Blue", u"Office Blau"},
    {u"Office Green", u"Office Green", u"Office Grün"},
    {u"Office Red", u"Office Red", u"Office Rot"},
    {u"Office Yellow", u"Office Yellow", u"Office Gelb"},
    {u"OK", u"OK", u"OK"},
    {u"Old", u"Old", u"Alt"},
    {u"Old Name", u"Old Name", u"Alter Name"},
    {u"Old Password", u"Old Password", u"Altes Kennwort"},
    {u"One series must exist.", u"One series must exist.", u"Eine Reihe muss vorhanden sein."},
    {u"Open", u"Open", u"Öffnen"},
    {u"Operator", u"Operator", u"Operator"},
    {u"Options", u"Options", u"Optionen"},
    {u"Orange", u"Orange", u"Orange"},
    {u"Orientation", u"Orientation", u"Orientierung"},
    {u"OrthoAngle", u"Ortho Angle", u"Orthogonaler Winkel"},
    {u"Orthogonal", u"Orthogonal", u"Orthogonal"},
    {u"Overview", u"Overview", u"Übersicht"},
    {u"Page", u"Page", u"Seite"},
    {u"Parallel", u"Parallel", u"Parallel"},
    {u"Parameter1", u"Parameter1", u"Parameter1"},
    {u"Parameter2", u"Parameter2", u"Parameter2"},
    {u"Parts of the script could not be read and will be removed. Save anyway?", u"Parts of the script could not be read and will be removed. Save anyway?", u"Teile des Skripts konnten nicht gelesen werden und werden entfernt. Trotzdem speichern?"},
    {u"Parts of the script could not be read: %s", u"Parts of the script could not be read: %s", u"Teile des Skripts konnten nicht gelesen werden: %s"},
    {u"Password", u"Password", u"Kennwort"},
    {u"Paste", u"Paste", u"Einfügen"},
    {u"Path", u"Path", u"Pfad"},
    {u"Pattern", u"Pattern", u"Muster"},
    {u"Percent Deviation", u"Percent Deviation", u"Prozentuale Abweichung"},
    {u"PercentFormat", u"Percent Format", u"Prozentformat"},
    {u"Perspective", u"Perspective", u"Perspektive"},
    {u"Please check connection parameters.", u"Please check connection parameters.", u"Bitte Verbindungsprameter prüfen."},
    {u"Phone", u"Phone", u"Smartphone"},
    {u"Pie", u"Pie", u"Kreis"},
    {u"PieMarks", u"Pie Marks", u"Kreismarkierungen"},
    {u"PiePen", u"PiePen", u"Rahmen"},
    {u"Pointer", u"Pointer", u"Zeiger"},
    {u"PointerBehind", u"Pointer Behind", u"Zeiger hinten"},
    {u"Port", u"Port", u"Port"},
    {u"Positive Caption", u"Positive Caption", u"Positive Beschriftung"},
    {u"Positive Color", u"Positive Color", u"Positive Farbe"},
    {u"PositiveCaption", u"Positive Caption", u"Positive Beschriftung"},
    {u"PositiveColor", u"Positive Color", u"Positive Farbe"},
    {u"Print", u"Print", u"Drucken"},
    {u"Printable", u"Printable", u"Druckbar"},
    {u"PrinterCaption", u"Printer Caption", u"Drucktitel"},
    {u"PrinterOrientation", u"Printer Orientation", u"Seitenausrichtung"},
    {u"Properties", u"Properties", u"Eigenschaften"},
    {u"Property", u"Property", u"Eigenschaft"},
    {u"Purple", u"Purple", u"Violett"},
    {u"Query", u"Query", u"Abfrage"},
    {u"Quit", u"Quit", u"Beenden"},
    {u"Quit Korvel", u"Quit Korvel", u"Korvel beenden"},
    {u"Range", u"Range", u"Bereich"},
    {u"Ranges", u"Ranges", u"Bereiche"},
    {u"ReadOnly", u"Read Only", u"Schreibgeschützt"},
    {u"Recent", u"Recent", u"Zuletzt verwendet"},
    {u"Red", u"Red", u"Rot"},
    {u"Redo", u"Redo", u"Wiederherstellen"},
    {u"Reference", u"Reference", u"Referenz"},
    {u"ReferenceFormat", u"Reference Format", u"Referenzformat"},
    {u"Refresh", u"Refresh", u"Aktualisieren"},
    {u"Rename File", u"Rename File", u"Datei umbenennen"},
    {u"Rename", u"Rename", u"Umbenennen"},
    {u"Repeat", u"Repeat", u"Wiederholung"},
    {u"Repeat is wrong.", u"Repeat is wrong.", u"Wiederholung ist falsch."},
    {u"Replace Text", u"Replace Text", u"Text ersetzen"},
    {u"ReplaceText", u"Replace Text", u"Text ersetzen"},
    {u"Right", u"Right", u"Rechts"},
    {u"RightAxis", u"Right Axis", u"Rechte Achse"},
    {u"Rolling", u"Rolling", u"Rollierend"},
    {u"Root", u"Root", u"Stammordner"},
    {u"Rotated", u"Rotated", u"Gedreht"},
    {u"Rotation", u"Rotation", u"Drehung"},
    {u"RowHeight", u"RowHeight", u"Zeilenhöhe"},
    {u"Rows", u"Rows", u"Zeilen"},
    {u"Same Percent Value", u"Same Percent Value", u"Gleicher Prozentwert"},
    {u"Save", u"Save", u"Speichern"},
    {u"Save All", u"Save All", u"Alle speichern"},
    {u"Save As", u"Save As", u"Speichern unter"},
    {u"Save changes?", u"Save changes?", u"Änderungen speichern?"},
    {u"Save Password", u"Save Password", u"Kennwort speichern"},
    {u"Save worksheet?", u"Save worksheet?", u"Arbeitsblatt speichern?"},
    {u"Script", u"Script", u"Skript"},
    {u"Scripts", u"Scripts", u"Skripte"},
    {u"Select", u"Select", u"Auswählen"},
    {u"Select All", u"Select All", u"Alle auswählen"},
    {u"Select None", u"Select None", u"Nichts auswählen"},
    {u"Select Parent", u"Select Parent", u"Übergeordnetes auswählen"},
    {u"Selection", u"Selection", u"Auswahl"},
    {u"Series", u"Series", u"Reihe"},
    {u"SeriesColor", u"Series Color", u"Reihenfarbe"},
    {u"Set actual date?", u"Set actual date?", u"Aktuelles Datum setzen?"},
    {u"Settings", u"Settings", u"Einstellungen"},
    {u"Size", u"Size", u"Größe"},
    {u"Show Invisibles", u"Show Invisibles", u"Unsichtbare anzeigen"},
    {u"Show Nulls", u"Show Nulls", u"Nullwerte anzeigen"},
    {u"ShowInLegend", u"Show In Legend", u"In Legende anzeigen"},
    {u"Sort", u"Sort", u"Sortieren"},
    {u"Sorting", u"Sorting", u"Sortierung"},
    {u"SortOrder", u"Sort Order", u"Sortierreihenfolge"},
    {u"Spark", u"Spark", u"Sparkline"},
    {u"Spark Field", u"Spark Field", u"Sparkline-Feld"},
    {u"Spark Fields", u"Spark Fields", u"Sparkline-Felder"},
    {u"SparkFields", u"Spark Fields", u"Sparkline-Felder"},
    {u"SparkLines", u"Spark Lines", u"Sparklines"},
    {u"SparkLink", u"Spark Link", u"Sparkline-Verknüpfung"},
    {u"StackGroup", u"Stack Group", u"Stapelgruppe"},
    {u"Stairs", u"Stairs", u"Stufen"},
    {u"Standard", u"Standard", u"Standard"},
    {u"Starts with", u"Starts with", u"Beginnt mit"},
    {u"Stored, not drawn: charts are drawn flat.", u"Stored, not drawn: charts are drawn flat.", u"Gespeichert, nicht gezeichnet: Diagramme werden flach gezeichnet."},
    {u"String", u"String", u"Zeichenkette"},
    {u"Strings", u"Strings", u"Zeichenketten"},
    {u"Style", u"Style", u"Stil"},
    {u"Structure", u"Structure", u"Struktur"},
    {u"Subtable", u"Subtable", u"Untertabelle"},
    {u"SubtableExpand", u"Subtable Expand", u"Untertabelle aufklappen"},
    {u"Subtables", u"Subtables", u"Untertabellen"},
    {u"Subtree", u"Subtree", u"Unterbaum"},
    {u"SubtreeExpand", u"Subtree Expand", u"Unterbaum aufklappen"},
    {u"Subtrees", u"Subtrees", u"Unterbäume"},
    {u"Sum", u"Sum", u"Summe"},
    {u"SumEditing", u"Sum Editing", u"Summenbearbeitung"},
    {u"SummaryCalc", u"Summary Calc", u"Summenberechnung"},
    {u"Sums", u"Sums", u"Summen"},
    {u"Sums Bold", u"Sums Bold", u"Summen fett"},
    {u"Sums Bottom", u"Sums Bottom", u"Summen unten"},
    {u"Sums can not be changed.", u"Sums can not be changed.", u"Summen können nicht geändert werden."},
    {u"Sums Only", u"Sums Only", u"Nur Summen"},
    {u"SumsBold", u"Sums Bold", u"Summen fett"},
    {u"SumsBottom", u"Sums Bottom", u"Summen unten"},
    {u"SumsOnly", u"Sums Only", u"Nur Summen"},
    {u"Sys can not be changed.", u"Sys can not be changed.", u"Sys kann nicht geändert werden."},
    {u"Tab", u"Tab", u"Registerkarte"},
    {u"Table", u"Table", u"Tabelle"},
    {u"Table Filter", u"Table Filter", u"Tabellenfilter"},
    {u"Tablecalculation", u"Tablecalculation", u"Tabellenberechnung"},
    {u"Tablecalculations", u"Tablecalculations", u"Tabellenberechnungen"},
    {u"Tables", u"Tables", u"Tabellen"},
    {u"Tabposition", u"Tabposition", u"Registerposition"},
    {u"Tabs", u"Tabs", u"Registerkarten"},
    {u"Teal", u"Teal", u"Petrol"},
    {u"Template", u"Template", u"Vorlage"},
    {u"Templates", u"Templates", u"Vorlagen"},
    {u"Test", u"Test", u"Test"},
    {u"The text file ends in the middle of a character.",
     u"The text file ends in the middle of a character.",
     u"Die Textdatei endet mitten in einem Zeichen."},
    {u"Text", u"Text", u"Text"},
    {u"TextColor", u"Text Color", u"Textfarbe"},
    {u"Texts", u"Texts", u"Texte"},
    {u"TextSettings", u"Text Settings", u"Texteinstellungen"},
    {u"TextStyle", u"Text Style", u"Textstil"},
    {u"Text1", u"Text1", u"Text1"},
    {u"Text1Link", u"Text1 Link", u"Text1-Verknüpfung"},
    {u"Text1Size", u"Text1 Size", u"Text1-Größe"},
    {u"Text2", u"Text2", u"Text2"},
    {u"Text2Link", u"Text2 Link", u"Text2-Verknüpfung"},
    {u"Text2Size", u"Text2 Size", u"Text2-Größe"},
    {u"Text3", u"Text3", u"Text3"},
    {u"Text3Link", u"Text3 Link", u"Text3-Verknüpfung"},
    {u"Text3Size", u"Text3 Size", u"Text3-Größe"},
    {u"Text4", u"Text4", u"Text4"},
    {u"Text4Link", u"Text4 Link", u"Text4-Verknüpfung"},
    {u"Text4Size", u"Text4Size", u"Text4-Größe"},
    {u"Text5", u"Text5", u"Text5"},
    {u"Text5Link", u"Text5 Link", u"Text5-Verknüpfung"},
    {u"Text5Size", u"Text5 Size", u"Text5-Größe"},
    {u"Text6", u"Text6", u"Text6"},
    {u"Text6Link", u"Text6 Link", u"Text6-Verknüpfung"},
    {u"Text6Size", u"Text6 Size", u"Text6-Größe"},
    {u"Tick", u"Tick", u"Teilstrich"},
    {u"Ticks", u"Ticks", u"Teilstriche"},
    {u"Tile", u"Tile", u"Kachel"},
    {u"Tiles", u"Tiles", u"Kacheln"},
    {u"Tilt", u"Tilt", u"Neigung"},
    {u"Timeout", u"Timeout", u"Zeitlimit"},
    {u"Time Conversion", u"Time Conversion", u"Zeitumrechnung"},
    {u"Time Conversion (Count)", u"Time Conversion (Count)", u"Zeitumrechnung (Anzahl)"},
    {u"Time Conversions", u"Time Conversions", u"Zeitumrechnungen"},
    {u"Time Conversions (Count)", u"Time Conversions (Count)", u"Zeitumrechnungen (Anzahl)"},
    {u"Title", u"Title", u"Titel"},
    {u"TLS", u"TLS", u"TLS"},
    {u"Top", u"Top", u"Oben"},
    {u"TopAxis", u"TopAxis", u"Obere Achse"},
    {u"TopFromFilter", u"Top From Filter", u"Top aus Filter"},
    {u"Transfer", u"Transfer", u"Übertragung"},
    {u"Transfers", u"Transfers", u"Übertragungen"},
    {u"Transparency", u"Transparency", u"Transparenz"},
    {u"The connection to %s is not encrypted: the password and every reply can be read on the way. Connect anyway?", u"The connection to %s is not encrypted: the password and every reply can be read on the way. Connect anyway?", u"Die Verbindung zu %s ist nicht verschlüsselt: Das Kennwort und jede Antwort können unterwegs mitgelesen werden. Trotzdem verbinden?"},
    {u"The certificate kept for server %s is damaged; nothing was sent.", u"The certificate kept for server %s is damaged; nothing was sent.", u"Das gespeicherte Zertifikat des Servers %s ist beschädigt; es wurde nichts gesendet."},
    {u"Choose \"Forget Certificate\" in the logon dialog to be asked about the server's certificate again.", u"Choose \"Forget Certificate\" in the logon dialog to be asked about the server's certificate again.", u"Im Anmeldedialog \"Zertifikat vergessen\" wählen, um erneut nach dem Zertifikat des Servers gefragt zu werden."},
    {u"The password of %s could not be kept in the desktop's secret service. It was not written to the settings file either; it will be asked for at the next logon.", u"The password of %s could not be kept in the desktop's secret service. It was not written to the settings file either; it will be asked for at the next logon.", u"Das Kennwort von %s konnte nicht im Schlüsselbund des Desktops gespeichert werden. Es wurde auch nicht in die Einstellungsdatei geschrieben; es wird bei der nächsten Anmeldung erfragt."},
    {u"The certificate of server %s has changed. This may not be the server; nothing was sent.", u"The certificate of server %s has changed. This may not be the server; nothing was sent.", u"Das Zertifikat des Servers %s hat sich geändert. Dies ist möglicherweise nicht der Server; es wurde nichts gesendet."},
    {u"The reply of server %s is larger than %s; it was not read.", u"The reply of server %s is larger than %s; it was not read.", u"Die Antwort des Servers %s ist größer als %s; sie wurde nicht gelesen."},
    {u"Tree", u"Tree", u"Baum"},
    {u"Trees", u"Trees", u"Bäume"},
    {u"Tree Filter", u"Tree Filter", u"Baumfilter"},
    {u"Trust this server and connect?", u"Trust this server and connect?", u"Diesem Server vertrauen und verbinden?"},
    {u"Type", u"Type", u"Typ"},
    {u"Unable to connect to server.", u"Unable to connect to server.", u"Verbindung zu Server konnte nicht hergestellt werden."},
    {u"Unequal", u"Unequal", u"Ungleich"},
    {u"Undo", u"Undo", u"Rückgängig"},
    {u"Up", u"Up", u"Auf"},
    {u"Use Factor", u"Use Factor", u"Faktor verwenden"},
    {u"Use Item Name", u"Use Item Name", u"Elementname verwenden"},
    {u"Use Template", u"Use Template", u"Vorlage verwenden"},
    {u"User", u"User", u"Benutzer"},
    {u"Username", u"Username", u"Benutzername"},
    {u"Value", u"Value", u"Wert"},
    {u"Values", u"Values", u"Werte"},
    {u"Variables", u"Variables", u"Variablen"},
    {u"VertAlign", u"Vertical Align", u"Vertikale Ausrichtung"},
    {u"VertAxis", u"Vertical Axis", u"Vertikale Achse"},
    {u"VertOffset", u"Vertical Offset", u"Vertikaler Versatz"},
    {u"VertSize", u"Vertical Size", u"Vertikale Größe"},
    {u"Version", u"Version", u"Version"},
    {u"View", u"View", u"Ansicht"},
    {u"View3D", u"View 3D", u"3D-Ansicht"},
    {u"View3DOptions", u"View 3D Options", u"3D-Optionen"},
    {u"View3DWalls", u"View 3D Walls", u"3D-Wände"},
    {u"Visible", u"Visible", u"Sichtbar"},
    {u"Visible Levels", u"Visible Levels", u"Sichtbare Ebenen"},
    {u"VisualScript", u"Visual Script", u"Visuelles Skript"},
    {u"Visual Script", u"Visual Script", u"Visuelles Skript"},
    {u"Warm", u"Warm", u"Warm"},
    {u"Waterfall", u"Waterfall", u"Wasserfall"},
    {u"Width", u"Width", u"Breite"},
    {u"WordWrap", u"Word Wrap", u"Zeilenumbruch"},
    {u"Worksheet", u"Worksheet", u"Arbeitsblatt"},
    {u"Worksheets", u"Worksheets", u"Arbeitsblätter"},
    {u"Worksheet Infos", u"Worksheet Infos", u"Arbeitsblatt-Infos"},
    {u"WrapMode", u"WrapMode", u"Umbruchmodus"},
    {u"Year", u"Year", u"Jahr"},
    {u"Year To Date", u"Year To Date", u"Jahr bis dato"},
    {u"Yellow", u"Yellow", u"Gelb"},
    {u"ZeroLine", u"ZeroLine", u"Nulllinie"},
    {u"Zero Line", u"Zero Line", u"Nulllinie"},
    {u"Zoom", u"Zoom", u"Zoom"},
    {u"ZoomOnClick", u"Zoom On Click", u"Zoom bei Klick"},
};
// clang-format on

constexpr QStringView IdEnglish{u"EN"};
// Written in upper case because SetId raises its argument to upper case before comparing. A
// lower-case value here would never match, and German could no longer be selected.
constexpr QStringView IdGerman{u"DE"};
// Compared with the whole text, not searched for inside it. A longer text that merely contains
// dashes, such as "--- Debug ---", is not covered and has a row of its own.
constexpr QStringView MenuSeparator{u"-"};

// A text of the table's static literals, shared instead of copied.
QString LiteralText(const char16_t *literal)
{
    // The view finds its length by reading up to the terminating zero and does not count that
    // zero, so u"Back" gives 4. The pointer must therefore lead to a zero-terminated text.
    const QStringView view(literal);
    // fromRawData makes a QString that points at the given characters and does not own them, so
    // they must outlive the string and every copy that shares them. Static literals do; a local
    // buffer passed here would leave the string dangling. Changing such a string makes it copy the
    // characters first, so the table itself is never written to. The cast is needed because
    // fromRawData takes QChar, which is one 16-bit unit just like char16_t.
    return QString::fromRawData(reinterpret_cast<const QChar *>(view.utf16()), view.size());
}

// Names the texts that pass through unchanged in both languages. LnStr and HasLn ask this before
// they search, so no row can replace an empty text or a separator, not even a row whose sort key
// happened to compare equal to theirs.
bool IsNeverTranslated(const QString &text)
{
    // Null and empty strings are treated alike, since isEmpty is true for both. The separator must
    // match exactly: "-" is caught, "- " with a trailing space is not.
    return text.isEmpty() || text == MenuSeparator;
}

} // namespace

// Starts in English until SetId is called, and fills the lists in table order, so that row n of
// each list is row n of the table. The search index is not built here. A run that stays in English
// and asks only for ordinary texts therefore never pays for the sort keys.
TLanguage::TLanguage()
    : FId(IdEnglish.toString())
{
    // The count is taken from the array itself, so adding a row to the table needs no change here.
    // The cast is there because std::size gives an unsigned number while QList measures itself in
    // the signed qsizetype. Reserving the space lets each list allocate once instead of growing
    // step by step; the contents would be the same without it.
    const auto count = static_cast<qsizetype>(std::size(LanguageRows));
    FListDefault.reserve(count);
    FListEn.reserve(count);
    FListDe.reserve(count);
    // The rows refer to the table's literals without copying them.
    for (const TLanguageRow &row : LanguageRows)
        AddRow(LiteralText(row.Key), LiteralText(row.English), LiteralText(row.German));
}

// Appends to all three lists together, which keeps them the same length and makes one row number
// valid in each. LnStr relies on that when it takes a row found among the keys and reads it from
// another list. Rows have to be added before the first search: EnsureIndex does not rebuild a
// filled index, so a later row could be read by number but not found by its text.
void TLanguage::AddRow(const QString &key, const QString &english, const QString &german)
{
    FListDefault.append(key);
    FListEn.append(english);
    FListDe.append(german);
}

// Builds the sorted index when it is first needed. It fills FIndex from a const method, which the
// language allows only for a mutable member: the index is a cache derived from the keys and
// changes no result a caller can see. The language id plays no part in it, so the index stays
// valid when SetId switches the language.
void TLanguage::EnsureIndex() const
{
    // A filled index is taken as complete, which makes every call after the first one cheap. With
    // no keys there is nothing to sort; the index then stays empty and FindRow reports that
    // nothing was found.
    if (!FIndex.empty() || FListDefault.isEmpty())
        return;
    // The list counts in signed numbers and the index in size_t, hence the cast. One entry is
    // added per row, so this single allocation is enough for the loop below.
    FIndex.reserve(static_cast<size_t>(FListDefault.size()));
    // Sorting moves the entries away from their table position, so each one carries its row number
    // along. The first entry made here, for "--- Debug ---", holds row 0, and still does wherever
    // the sort places it. The entry keeps the sort key instead of the text, because comparing
    // prepared keys is cheaper than collating two strings again at every step of the sort and of
    // each search.
    for (int row = 0; row < FListDefault.size(); ++row)
        FIndex.push_back(TIndexEntry{SortKeyNoCase(FListDefault.at(row)), row});
    // Entries with equal keys are ordered by row number. std::sort does not keep the original
    // order of equal elements, so without this second criterion it would be left open which
    // duplicate comes first. "Lookup: Trees" occurs twice, the second time six rows after the
    // first: with the first at row n, the entries end up as n, then n + 6, and a search meets n
    // first.
    std::sort(FIndex.begin(), FIndex.end(), [](const TIndexEntry &a, const TIndexEntry &b) {
        const int order = a.Key.compare(b.Key);
        return order != 0 ? order < 0 : a.Row < b.Row;
    });
}

// Gives the id in the stored upper-case form, EN or DE, whatever spelling was passed to SetId.
QString TLanguage::Id() const
{
    return FId;
}

// Chooses the language for the lookups that follow. Anything other than DE falls back to English,
// so FId holds either EN or DE after this call, and LnStr needs to test for just one of them.
// Strings handed out earlier are not changed; whoever shows them has to ask again.
void TLanguage::SetId(const QString &id)
{
    // Makes the comparison independent of case: "de", "De" and "DE" all select German. Only the
    // whole id counts, so "de_DE" becomes "DE_DE", which does not match and selects English.
    const QString upper = id.toUpper();
    // Merely saves the assignment when the id is already set. An unknown id does not stop here
    // even if English is active: "fr" becomes "FR", differs from "EN", and goes on to the next
    // line, which stores "EN" again.
    if (upper == FId)
        return;
    // The raised text itself is never stored, just one of the two constants. With German active,
    // "fr" or an empty id therefore switches back to English instead of leaving German in place.
    FId = (upper == IdGerman ? IdGerman : IdEnglish).toString();
}

// Finds the table row of a key by binary search in the sorted index, or gives -1. Two texts count
// as the same when the sort keys from SortKeyNoCase compare equal, which is not the same test as
// comparing the strings. The result is a position in the table and its lists, not a position in
// the index.
int TLanguage::FindRow(const QString &text) const
{
    // Has to come before the search: until it has run once, the index is empty and every text
    // would appear to be missing.
    EnsureIndex();
    // The wanted text goes through the same function as the keys in the index. Sort keys are only
    // comparable when they were made in the same way; with another function here the binary search
    // would assume an order the index does not have, and would miss rows.
    const QCollatorSortKey key = SortKeyNoCase(text);
    // lower_bound halves the range until it reaches the first entry that does not sort before the
    // wanted key. Among duplicates that is the one with the smallest row, because EnsureIndex
    // placed them in that order. A search that stopped at just any equal entry could return a
    // later row.
    const auto found =
        std::lower_bound(FIndex.begin(), FIndex.end(), key,
                         [](const TIndexEntry &entry, const QCollatorSortKey &wanted) {
                             // Compares the keys and leaves the row number out, since the caller
                             // has none to offer. This still fits the order of the index, where
                             // the key is the first criterion and the row merely separates equal
                             // keys.
                             return entry.Key.compare(wanted) < 0;
                         });
    // lower_bound gives a position even when the text is missing: the next larger entry, or the
    // end if every key sorts before the wanted one. The second test tells a real match from such a
    // neighbour. The test for the end must come first, because the end must not be dereferenced;
    // an empty index stops there too.
    if (found == FIndex.end() || found->Key.compare(key) != 0)
        return -1;
    // Goes from the position in the index back to the row in the table, which is the number that
    // the three lists understand.
    return found->Row;
}

// Translates one text for the current language. The inspector flag makes a difference only in
// English: with the flag, "AllFilters" is looked up and becomes "All Filters"; without it,
// "AllFilters" comes back as it is. In German both calls search and give "Alle Filter".
QString TLanguage::LnStr(const QString &text, bool inspector) const
{
    // In English ordinary texts are shown as the code writes them, without a search.
    if (!inspector && FId == IdEnglish)
        return text;
    // This point is reached in German, or in English for the inspector. Empty texts and separators
    // leave here, which also saves them the search.
    if (IsNeverTranslated(text))
        return text;
    // The first call that gets this far also builds the index, so it takes longer than those after
    // it.
    const int row = FindRow(text);
    // A missing row is not treated as an error. The caller gets its own text back, so captions
    // that come from data, such as names entered by a user, can be passed through here and stay
    // readable.
    if (row < 0)
        return text;
    // The row is not negative at this point, and the lists are equally long, so at() stays within
    // its range. The English list is read just for the inspector, since ordinary English texts
    // have left the method at the top.
    return FId == IdGerman ? FListDe.at(row) : FListEn.at(row);
}

// Tells whether the table has a row for the text, whatever language is set. True does not mean
// that the text will look different: "Filter" has a row, yet its German text is "Filter" as well,
// and in English LnStr returns ordinary texts without looking at the table.
bool TLanguage::HasLn(const QString &text) const
{
    // The order saves work: for an empty text or a separator the answer is false without a search.
    // FindRow gives -1 for a missing text and 0 for the first row, so the comparison has to
    // include 0.
    return !IsNeverTranslated(text) && FindRow(text) >= 0;
}

// Counts the rows as they stand in the table, duplicates included. Valid numbers for KeyAt,
// EnglishAt and GermanAt run from 0 to one less than this.
int TLanguage::RowCount() const
{
    // The list counts in qsizetype, while row numbers are int throughout this class; the cast
    // brings the count into line with them.
    return static_cast<int>(FListDefault.size());
}

// Reads the key by its place in the table, not in sorted order. Together with the two methods
// below it lets a caller walk through all rows, including a duplicate that FindRow never returns.
QString TLanguage::KeyAt(int row) const
{
    // value() gives an empty string for a row outside the list, where at() would require a valid
    // number. The -1 that FindRow uses for a missing text is therefore harmless here as well.
    return FListDefault.value(row);
}

// Gives the English display text of the row whichever language is set; the id is not consulted.
// For the row with the key AllFilters this is "All Filters". A row out of range gives an empty
// string, as in KeyAt.
QString TLanguage::EnglishAt(int row) const
{
    return FListEn.value(row);
}

// Gives the German text of the row even while English is set, so both languages can be read side
// by side without switching. A row out of range gives an empty string, as in KeyAt.
QString TLanguage::GermanAt(int row) const
{
    return FListDe.value(row);
}

// The usual way to translate a text. It passes false for the inspector, so in English the text
// comes back untouched, and a key that is an identifier would be shown as that identifier;
// LnInspector with true is meant for those.
QString Ln(const QString &text)
{
    return LnInspector(text, false);
}

// Translates a pattern and then puts the arguments in place of %s and %d, in order. Both
// placeholders insert the argument's text as it stands, so numbers must be turned into text by the
// caller. "%s MB" with "12" gives "12 MB". Arguments are not translated, and any left over are
// ignored.
QString LnFormat(const QString &format, const QStringList &args)
{
    // The pattern must be translated before anything is inserted, since the table holds it with
    // its placeholders. "Delete "%s"?" has a row; the same sentence with a name already filled in
    // would not be found and would stay English.
    const QString pattern = Ln(format);
    QString result;
    // A starting size only. Arguments longer than their placeholders make the result grow beyond
    // it.
    result.reserve(pattern.size());
    // Index of the next unused argument. It moves on only when a placeholder is really filled, so
    // "%%" and unknown signs use up nothing.
    qsizetype next = 0;
    // One pass over the pattern, writing to a separate string. Inserted text is never scanned
    // again, so an argument that itself contains "%s", such as a file name, appears literally and
    // cannot swallow the next argument.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Ordinary characters are copied. The second condition covers a percent sign at the very
        // end: in "100%" the sign is at index 3 and 3 + 1 reaches the size 4, so it is copied too.
        // Without this test the next line would read past the end of the pattern.
        if (c != u'%' || i + 1 >= pattern.size()) {
            result.append(c);
            continue;
        }
        const QChar kind = pattern.at(i + 1);
        // A doubled sign stands for one percent sign. The extra step of i skips the second sign,
        // so that it cannot begin a placeholder: "%%s" gives "%s" and uses no argument.
        if (kind == u'%') {
            result.append(u'%');
            ++i;
        } else if ((kind == u's' || kind == u'd') && next < args.size()) {
            // Takes the argument and advances to the next one in a single step. The condition
            // above has checked that one is left. The step of i after it skips the letter, which
            // would otherwise be copied behind the argument, turning "12 MB" into "12s MB".
            result.append(args.at(next++));
            ++i;
        } else {
            // Reached for an unknown letter after the sign, or when the arguments have run out.
            // Only the sign is copied and i is not moved, so the next pass copies the letter as
            // ordinary text. "%s bytes" without arguments therefore stays "%s bytes", and the
            // missing value remains visible in the result.
            result.append(c);
        }
    }
    return result;
}

// Translates through the shared language object, and is also the path that Ln and LnFormat take.
// With true, identifiers get their readable English text in English too; with false, English texts
// pass through unchanged.
QString LnInspector(const QString &identifier, bool inspector)
{
    // Without a language object the text is returned as it is, so texts can be requested before
    // the object exists or after it is gone. LnFormat still fills in its placeholders in that
    // case, but into the untranslated pattern.
    if (!GlobalLanguage)
        return identifier;
    return GlobalLanguage->LnStr(identifier, inspector);
}

// Asks whether the table knows the text, independent of the language that is set. Ln cannot answer
// this, because an unchanged result may mean a missing row, an equal translation, or simply
// English.
bool HasLnText(const QString &text)
{
    // The pointer is tested first, so without a language object the answer is false and nothing is
    // dereferenced. False can therefore also mean that no table is available yet, not just that
    // the text has no row.
    return GlobalLanguage && GlobalLanguage->HasLn(text);
}
