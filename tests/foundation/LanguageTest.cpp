/*
 * Checks the translation table TLanguage and the free functions Ln, LnInspector, LnFormat and
 * HasLnText, which reach it through the pointer GlobalLanguage. The fixture points that global at
 * its own table and clears it again, and the last test depends on the clearing. Most checks walk
 * through sample arrays or through the whole table: a text is looked up without regard to case,
 * and the current language decides which column comes back. Texts without a row pass through
 * unchanged, so a missing translation shows as the original text and not as an error.
 */
#include <gtest/gtest.h>

#include "Language.h"
#include "UtilGlobals.h"
#include "UtilText.h"

namespace {

// Installs a fresh table as GlobalLanguage for one test and removes it afterwards.
class LanguageTest : public ::testing::Test
{
protected:
    // The free functions have no table parameter, so without this line they would return each text
    // untranslated. The table starts in English for every test, because googletest builds a new
    // fixture each time.
    void SetUp() override { GlobalLanguage = &Language; }
    // The table dies with the fixture; a pointer left behind would dangle in the next test that
    // translates something.
    void TearDown() override { GlobalLanguage = nullptr; }

    TLanguage Language;
};

// Turns a zero-terminated UTF-16 literal into a QString. The sample arrays hold plain pointers,
// which keeps the tables of fixed texts constexpr where a QString could not be.
QString S(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// A text as the code calls it, and what it becomes: in English, for the inspector in English, and
// in German (the inspector flag makes no difference in German).
struct TLnSample
{
    const char16_t *Text;
    const char16_t *English;
    const char16_t *EnglishInspector;
    const char16_t *German;
};

// Shows how the columns are used. Plain English returns the caller's own spelling, so "asc" stays
// "asc", while the inspector takes the text from the row and gives "Asc". Lookup ignores case but
// nothing else: "Cancel " with a trailing blank finds no row. An inspector text such as "Area
// Lines Pen" is not a key itself, so it is not translated to "Rahmen".
constexpr TLnSample LnSamples[] = {
    {u"Asc", u"Asc", u"Asc", u"Auf"},
    {u"asc", u"asc", u"Asc", u"Auf"},
    {u"UP", u"UP", u"Up", u"Auf"},
    {u"Desc", u"Desc", u"Desc", u"Ab"},
    {u"Down", u"Down", u"Down", u"Ab"},
    {u"None", u"None", u"None", u"Ohne"},
    {u"Default", u"Default", u"Default", u"Standard"},
    {u"OK", u"OK", u"OK", u"OK"},
    {u"English", u"English", u"English", u"Englisch"},
    {u"German", u"German", u"German", u"Deutsch"},
    {u"Cancel", u"Cancel", u"Cancel", u"Abbrechen"},
    {u"About Korvel", u"About Korvel", u"About Korvel", u"Über Korvel"},
    {u"Quit Korvel", u"Quit Korvel", u"Quit Korvel", u"Korvel beenden"},
    {u"--- Debug ---", u"--- Debug ---", u"--- Debug ---", u"--- Debug ---"},
    {u"* Restart required", u"* Restart required", u"* Restart required",
     u"* Neustart erforderlich"},
    {u"A restart of the program is required to activate the language.",
     u"A restart of the program is required to activate the language.",
     u"A restart of the program is required to activate the language.",
     u"Ein Neustart der Anwendung ist erforderlich, um die Sprache zu aktivieren."},
    {u"Unable to connect to server.", u"Unable to connect to server.",
     u"Unable to connect to server.", u"Verbindung zu Server konnte nicht hergestellt werden."},
    {u"Please check connection parameters.", u"Please check connection parameters.",
     u"Please check connection parameters.", u"Bitte Verbindungsprameter prüfen."},
    {u"Error loading components.", u"Error loading components.", u"Error loading components.",
     u"Fehler beim Laden der Komonenten."},
    {u"Empty command.", u"Empty command.", u"Empty command.", u"Leerer Befehl."},
    {u"Not connected.", u"Not connected.", u"Not connected.", u"Nicht angemeldet."},
    {u"No \"OK\"", u"No \"OK\"", u"No \"OK\"", u"Keine \"OK\""},
    {u"Filter \"%s\" not found.", u"Filter \"%s\" not found.", u"Filter \"%s\" not found.",
     u"Filter \"%s\" nicht gefunden."},
    {u"\"%s\" is not a filter.", u"\"%s\" is not a filter.", u"\"%s\" is not a filter.",
     u"\"%s\" ist kein Filter."},
    {u"Delete \"%s\"?", u"Delete \"%s\"?", u"Delete \"%s\"?", u"\"%s\" löschen?"},
    {u"An update is available (%s). Start update?", u"An update is available (%s). Start update?",
     u"An update is available (%s). Start update?",
     u"Eine Aktualisierung ist vorhanden (%s). Aktualisierung starten?"},
    {u"AreaLinesPen", u"AreaLinesPen", u"Area Lines Pen", u"Rahmen"},
    {u"arealinespen", u"arealinespen", u"Area Lines Pen", u"Rahmen"},
    {u"BarPen", u"BarPen", u"Bar Pen", u"Rahmen"},
    {u"PiePen", u"PiePen", u"PiePen", u"Rahmen"},
    {u"LinePen", u"LinePen", u"LinePen", u"Rahmen"},
    {u"Frame", u"Frame", u"Frame", u"Rahmen"},
    {u"Border", u"Border", u"Border", u"Rahmen"},
    {u"LoadSaveSettings", u"LoadSaveSettings", u"Load/Save Settings", u"Einst. laden/speichern"},
    {u"HorzAlign", u"HorzAlign", u"Horzontal Align", u"Horizontale Ausrichtung"},
    {u"KpisItalic", u"KpisItalic", u"KPIs Italic", u"KPIs kursiv"},
    {u"Kpis Italic", u"Kpis Italic", u"KPIs Italic", u"KPIs kursiv"},
    {u"SumsBold", u"SumsBold", u"Sums Bold", u"Summen fett"},
    {u"Sums Bold", u"Sums Bold", u"Sums Bold", u"Summen fett"},
    {u"ChartVisible", u"ChartVisible", u"Chart Visible", u"Diagramm sichtbar"},
    {u"Chart Visible", u"Chart Visible", u"Chart Visible", u"Diagramm sichtbar"},
    {u"Text4Size", u"Text4Size", u"Text4Size", u"Text4-Größe"},
    {u"ZoomOnClick", u"ZoomOnClick", u"Zoom On Click", u"Zoom bei Klick"},
    {u"Offset Year To Date", u"Offset Year To Date", u"Offset Year to Date",
     u"Jahresversatz bis dato"},
    {u"lookup: trees", u"lookup: trees", u"Lookup: Trees", u"Nachschlagen: Bäume"},
    // Texts without a row come back as written in every language.
    {u"Output is empty.", u"Output is empty.", u"Output is empty.", u"Output is empty."},
    {u"Area Lines Pen", u"Area Lines Pen", u"Area Lines Pen", u"Area Lines Pen"},
    {u"Cancel ", u"Cancel ", u"Cancel ", u"Cancel "},
    {u"Abbrechen", u"Abbrechen", u"Abbrechen", u"Abbrechen"},
    {u"", u"", u"", u""},
    {u"-", u"-", u"-", u"-"},
};

TEST_F(LanguageTest, SampleRowsInBothLanguages)
{
    for (const TLnSample &sample : LnSamples) {
        const QString text = S(sample.Text);
        SCOPED_TRACE(text.toStdString());
        // The language is switched inside the loop, so each sample also checks that a change takes
        // effect at once on the same table.
        Language.SetId(QStringLiteral("EN"));
        EXPECT_EQ(Ln(text), S(sample.English));
        EXPECT_EQ(LnInspector(text, false), S(sample.English));
        EXPECT_EQ(LnInspector(text, true), S(sample.EnglishInspector));
        Language.SetId(QStringLiteral("DE"));
        EXPECT_EQ(Ln(text), S(sample.German));
        EXPECT_EQ(LnInspector(text, false), S(sample.German));
        EXPECT_EQ(LnInspector(text, true), S(sample.German));
    }
}

TEST_F(LanguageTest, StartsInEnglish)
{
    EXPECT_EQ(Language.Id(), QStringLiteral("EN"));
    EXPECT_EQ(Ln(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
}

struct TIdSample
{
    const char16_t *Given;
    const char16_t *Expected;
};

// Case does not matter, but the id is not trimmed: " de" counts as unknown and gives English, as
// do "xx" and the empty text.
constexpr TIdSample IdSamples[] = {
    {u"de", u"DE"}, {u"DE", u"DE"}, {u"De", u"DE"}, {u"EN", u"EN"},  {u"en", u"EN"},
    {u"xx", u"EN"}, {u"fr", u"EN"}, {u"", u"EN"},   {u" de", u"EN"},
};

TEST_F(LanguageTest, SetIdAcceptsOnlyEnglishAndGerman)
{
    for (const TIdSample &sample : IdSamples) {
        SCOPED_TRACE(S(sample.Given).toStdString());
        // Starts from both languages to tell a fallback from a refusal: "xx" given while German is
        // active must end in EN, not leave DE in place.
        for (const QString &before : {QStringLiteral("EN"), QStringLiteral("DE")}) {
            Language.SetId(before);
            Language.SetId(S(sample.Given));
            EXPECT_EQ(Language.Id(), S(sample.Expected));
        }
    }
}

TEST_F(LanguageTest, SettingTheSameIdAgainChangesNothing)
{
    Language.SetId(QStringLiteral("DE"));
    // The second call differs in case only. It must neither change the stored id to lower case nor
    // disturb the German texts.
    Language.SetId(QStringLiteral("de"));
    EXPECT_EQ(Language.Id(), QStringLiteral("DE"));
    EXPECT_EQ(Ln(QStringLiteral("Cancel")), QStringLiteral("Abbrechen"));
}

TEST_F(LanguageTest, TableHoldsAllRowsInOrder)
{
    // The numbers in this test are tied to the content of the table. Adding or removing a row
    // means adjusting the count, the last index of 682 and perhaps the number of differing English
    // texts.
    ASSERT_EQ(Language.RowCount(), 683);
    EXPECT_EQ(Language.KeyAt(0), QStringLiteral("--- Debug ---"));
    EXPECT_EQ(Language.KeyAt(2), QStringLiteral("\"%s\" is not a filter."));
    EXPECT_EQ(Language.KeyAt(682), QStringLiteral("ZoomOnClick"));
    int differingEnglish = 0;
    for (int row = 0; row < Language.RowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(Language.KeyAt(row).isEmpty());
        EXPECT_FALSE(Language.EnglishAt(row).isEmpty());
        // Trimmed first, so a translation made of blanks counts as missing too.
        EXPECT_FALSE(Language.GermanAt(row).trimmed().isEmpty());
        // Placeholders survive the translation.
        EXPECT_EQ(Language.GermanAt(row).count(QStringLiteral("%s")),
                  Language.KeyAt(row).count(QStringLiteral("%s")));
        // Compares with case, so a row whose English text differs from its key in capitals alone
        // is counted as well. With 135 such rows, the other 548 use the key itself as the English
        // text.
        if (Language.EnglishAt(row) != Language.KeyAt(row))
            ++differingEnglish;
    }
    EXPECT_EQ(differingEnglish, 135);
    // An index outside 0 to 682 gives an empty text instead of failing, at either end of the
    // table.
    EXPECT_TRUE(Language.KeyAt(-1).isEmpty());
    EXPECT_TRUE(Language.GermanAt(683).isEmpty());
}

TEST_F(LanguageTest, FirstMatchingRowWins)
{
    QList<int> rows;
    for (int row = 0; row < Language.RowCount(); ++row) {
        if (Language.KeyAt(row) == QStringLiteral("Lookup: Trees"))
            rows.append(row);
    }
    // The table holds this key twice in the same spelling, which is what makes the order matter.
    // If the key were in there once, the checks below would prove nothing.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(Language.FindRow(QStringLiteral("Lookup: Trees")), rows.first());
    EXPECT_EQ(Language.FindRow(QStringLiteral("LOOKUP: TREES")), rows.first());
}

// The index must find exactly what a search from the top with the shared comparison finds.
TEST_F(LanguageTest, IndexAgreesWithSearchFromTheTop)
{
    // The slow but obvious search serves as the reference. It returns the first match, or -1 for
    // none, just as FindRow has to.
    const auto searchFromTop = [this](const QString &text) {
        for (int row = 0; row < Language.RowCount(); ++row) {
            if (SameTextNoCase(Language.KeyAt(row), text))
                return row;
        }
        return -1;
    };
    // Every key in another case, and a spread of near misses and non-keys.
    QStringList probes;
    // Even rows are probed in upper case and odd rows in lower case, so an index that compares
    // exactly would miss most keys.
    for (int row = 0; row < Language.RowCount(); ++row)
        probes << (row % 2 == 0 ? Language.KeyAt(row).toUpper() : Language.KeyAt(row).toLower());
    // Steps of 37 pick 19 of the 683 rows. Each adds a key with a blank too many, a key with its
    // last character cut off, and its texts in both languages, which may or may not be keys.
    for (int row = 0; row < Language.RowCount(); row += 37) {
        const QString key = Language.KeyAt(row);
        probes << key + QStringLiteral(" ") << key.left(key.size() - 1) << Language.GermanAt(row)
               << Language.EnglishAt(row);
    }
    // Straße and ÜBER bring in letters outside ASCII, where the index could treat case differently
    // from the shared comparison.
    probes << QString() << QStringLiteral("-") << QStringLiteral("Straße") << QStringLiteral("ÜBER")
           << QStringLiteral("Area Lines Pen") << QStringLiteral("Lookup: Trees");
    for (const QString &probe : probes) {
        SCOPED_TRACE(probe.toStdString());
        EXPECT_EQ(Language.FindRow(probe), searchFromTop(probe));
    }
}

// Rahmen is a German text in the table and still gives false, since the search covers the key
// column alone. HasLnText gives the same kind of answer through the global pointer.
TEST_F(LanguageTest, HasLnKnowsKeysOnly)
{
    EXPECT_FALSE(Language.HasLn(QString()));
    EXPECT_FALSE(Language.HasLn(QStringLiteral("-")));
    EXPECT_TRUE(Language.HasLn(QStringLiteral("AreaLinesPen")));
    EXPECT_TRUE(Language.HasLn(QStringLiteral("asc")));
    EXPECT_FALSE(Language.HasLn(QStringLiteral("Output is empty.")));
    EXPECT_FALSE(Language.HasLn(QStringLiteral("Rahmen")));
    EXPECT_TRUE(HasLnText(QStringLiteral("ZoomOnClick")));
    EXPECT_FALSE(HasLnText(QStringLiteral("-")));
}

// One call of LnFormat: the language to set first, the text before translation, the arguments in
// order and the finished result.
struct TFormatSample
{
    const char16_t *Id;
    const char16_t *Format;
    QList<const char16_t *> Args;
    const char16_t *Expected;
};

// Translation comes first, so the placeholders filled are those of the German text. Arguments are
// taken from left to right whatever the letter: in "%s of %d (100%%)" the 3 goes to %s, the 7 to
// %d, and %% shrinks to a single percent sign. A lone % or an unknown %x stays as written.
const TFormatSample FormatSamples[] = {
    {u"DE", u"Filter \"%s\" not found.", {u"Region"}, u"Filter \"Region\" nicht gefunden."},
    {u"EN", u"Filter \"%s\" not found.", {u"Region"}, u"Filter \"Region\" not found."},
    {u"DE", u"Delete \"%s\"?", {u"Umsatz"}, u"\"Umsatz\" löschen?"},
    {u"DE",
     u"Field \"%s\" is used before in calculation \"%s\". Save anyway?",
     {u"Menge", u"Preis"},
     u"Feld \"Menge\" wird zuvor in Berechnung \"Preis\" benutzt. Trotzdem speichern?"},
    {u"DE",
     u"An update is available (%s). Start update?",
     {u"2.1"},
     u"Eine Aktualisierung ist vorhanden (2.1). Aktualisierung starten?"},
    // Arguments are inserted as they are, never scanned for placeholders themselves.
    {u"DE", u"Invalid field \"%s\".", {u"%s%%"}, u"Ungültiges Feld \"%s%%\"."},
    // Texts without a row are filled all the same.
    {u"DE", u"%s of %d (100%%)", {u"3", u"7"}, u"3 of 7 (100%)"},
    // A placeholder without an argument stays; surplus arguments are ignored.
    {u"EN", u"%s and %s", {u"one"}, u"one and %s"},
    {u"EN", u"none", {u"one"}, u"none"},
    {u"EN", u"50%", {}, u"50%"},
    {u"EN", u"%x %", {u"a"}, u"%x %"},
};

TEST_F(LanguageTest, LnFormatTranslatesThenFills)
{
    for (const TFormatSample &sample : FormatSamples) {
        SCOPED_TRACE(S(sample.Format).toStdString());
        Language.SetId(S(sample.Id));
        QStringList args;
        for (const char16_t *arg : sample.Args)
            args << S(arg);
        EXPECT_EQ(LnFormat(S(sample.Format), args), S(sample.Expected));
    }
}

// Ln works from key to translation and not back again. After the switch, "Abbrechen" stays German,
// so a form that should appear in English has to start again from its keys.
TEST_F(LanguageTest, TranslatingAgainAfterSwitchToEnglishKeepsGermanTexts)
{
    Language.SetId(QStringLiteral("DE"));
    QStringList texts{QStringLiteral("Cancel"), QStringLiteral("Save As"),
                      QStringLiteral("Attributes")};
    for (QString &text : texts)
        text = Ln(text);
    const QStringList german = texts;
    EXPECT_EQ(german, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Speichern unter"),
                                   QStringLiteral("Merkmale")}));
    Language.SetId(QStringLiteral("EN"));
    for (QString &text : texts)
        text = Ln(text);
    EXPECT_EQ(texts, german);
}

// German texts that happen to be keys themselves translate to themselves, so translating a
// German form again leaves it as it is.
TEST_F(LanguageTest, GermanTextsAreStableUnderAnotherTranslation)
{
    Language.SetId(QStringLiteral("DE"));
    for (int row = 0; row < Language.RowCount(); ++row) {
        const QString german = Language.GermanAt(row);
        SCOPED_TRACE(german.toStdString());
        // Holds for texts that are keys, such as "OK", because their own translation is the same,
        // and for the others because they have no row. A new row whose key equals an existing
        // German text but translates differently would break this.
        EXPECT_EQ(Ln(german), german);
    }
}

// Uses no fixture, so that no table is installed. Lookups then return their input, even for the
// inspector, where "AreaLinesPen" would otherwise become "Area Lines Pen", while LnFormat still
// fills in its arguments.
TEST(LanguageWithoutTable, TextsComeBackUnchanged)
{
    // Fails at once if an earlier test left its table installed, instead of letting the checks
    // below report misleading differences.
    ASSERT_EQ(GlobalLanguage, nullptr);
    EXPECT_EQ(Ln(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
    EXPECT_EQ(LnInspector(QStringLiteral("AreaLinesPen"), true), QStringLiteral("AreaLinesPen"));
    EXPECT_EQ(LnFormat(QStringLiteral("Filter \"%s\" not found."), {QStringLiteral("Region")}),
              QStringLiteral("Filter \"Region\" not found."));
    EXPECT_FALSE(HasLnText(QStringLiteral("Cancel")));
}

} // namespace
