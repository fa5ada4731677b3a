#include "ChartClasses.h"
#include "Connection.h"
#include "IntChart.h"
#include "IntFrame.h"
#include "IntMapChart.h"
#include "IntValue.h"
#include "ServerTestSupport.h"
#include "StoredWorksheetTest.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilComponents.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;

// A worksheet as an older client stored it: the chart's label and first series have no Uid and
// the series no FieldCaption, only its legend title; the second series carries a Uid of another
// form. The map chart and the value each hold one value without a Uid and one with a Uid of
// another form.
const QString StoredWorksheet = uR"(
rule GET FILE
  match FILE=[App\Stored]
  output OK
  field Text String
  record "object Frame_1: TIntFrame"
  record "  object Chart1: TIntChart"
  record "    Size.Width = 600.000000000000000000"
  record "    Size.Height = 300.000000000000000000"
  record "    Table = 'Sales'"
  record "    Labels = <"
  record "      item"
  record "        Field = 'Region'"
  record "        FieldCaption = 'Region'"
  record "      end>"
  record "    object SeriesRevenue: TIntBarSeries"
  record "      Kind = fkDouble"
  record "      Field = 'Revenue'"
  record "      Title = 'Revenue 2024'"
  record "    end"
  record "    object SeriesCost: TIntLineSeries"
  record "      Uid = 'S2'"
  record "      Kind = fkDouble"
  record "      Field = 'Cost'"
  record "      FieldCaption = 'Cost'"
  record "      Title = 'Cost'"
  record "    end"
  record "  end"
  record "  object MapChart1: TIntMapChart"
  record "    Table = 'Sales'"
  record "    Reference = 'Region'"
  record "    Values = <"
  record "      item"
  record "        Field = 'Revenue'"
  record "        FieldCaption = 'Revenue'"
  record "      end"
  record "      item"
  record "        Uid = '{M2}'"
  record "        Field = 'Cost'"
  record "        FieldCaption = 'Cost'"
  record "      end>"
  record "  end"
  record "  object Value1: TIntValue"
  record "    Table = 'Sales'"
  record "    Values = <"
  record "      item"
  record "        Field = 'Revenue'"
  record "        FieldCaption = 'Revenue'"
  record "      end"
  record "      item"
  record "        Uid = 'V2'"
  record "        Field = 'Cost'"
  record "        FieldCaption = 'Cost'"
  record "      end>"
  record "  end"
  record "end"
)"_s;

const QRegularExpression NewIdentity(u"^[0-9A-F]{32}$"_s);

class LoadedChartTest : public StoredWorksheetTest
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_NO_FATAL_FAILURE(ConnectServer(StoredWorksheet + RegionReplies));
    }

    template<class T>
    T *Find(const QString &name) const
    {
        return qobject_cast<T *>(FindOwnedComponent(&Frame, name));
    }

    // The bodies of the consolidations the objects sent, in the order sent.
    QStringList Consolidations() const
    {
        QStringList bodies;
        for (const QByteArray &body : TestSupport::RequestBodies(Server)) {
            if (body.startsWith("CONSOLIDATE RECORDS"))
                bodies.append(QString::fromUtf8(body));
        }
        return bodies;
    }

    static QString Body(const QStringList &lines) { return QString::fromUtf8(RequestBody(lines)); }
};

// Read through the worksheet file routine, the objects take what they lack before they ask the
// server: the series stored with only a legend title asks under that title and keeps it, and
// the saved worksheet holds the new identities beside the stored ones, unchanged.
TEST_F(LoadedChartTest, ObjectsStoredWithoutIdentitiesOrCaptionsAreCompletedOnLoad)
{
    Frame.SetFileName(u"Stored"_s);
    ASSERT_TRUE(Frame.Load(true));
    QCoreApplication::processEvents();
    auto *chart = Find<TIntChart>(u"Chart1"_s);
    auto *map = Find<TIntMapChart>(u"MapChart1"_s);
    auto *value = Find<TIntValue>(u"Value1"_s);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(value, nullptr);

    const QStringList bodies = Consolidations();
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_EQ(bodies.at(0).toStdString(),
              Body({u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"MAXRECORDS=5000"_s,
                    u"NULLFACTOR=True"_s, u"NULLS=True"_s, u"GROUPSTOFILTERS=False"_s,
                    u"PARALLEL=True"_s, u"DIMENSION=[Region].[Region].[]"_s,
                    u"SUM=[Revenue].[Revenue 2024].[Default]"_s, u"SUM=[Cost].[Cost].[Default]"_s})
                  .toStdString());
    EXPECT_EQ(bodies.at(1).toStdString(),
              Body({u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"MAXRECORDS=5000"_s,
                    u"NULLFACTOR=True"_s, u"NULLS=True"_s, u"GROUPSTOFILTERS=False"_s,
                    u"PARALLEL=True"_s, u"DIMENSION=[Region].[Region].[]"_s,
                    u"SUM=[Revenue].[Revenue].[Default]"_s, u"SUM=[Cost].[Cost].[Default]"_s})
                  .toStdString());
    EXPECT_EQ(bodies.at(2).toStdString(),
              Body({u"CONSOLIDATE RECORDS"_s, u"TABLE=[Sales]"_s, u"GROUPSTOFILTERS=False"_s,
                    u"NULLFACTOR=True"_s, u"PARALLEL=True"_s,
                    u"SUM=[Revenue].[Revenue].[Default]"_s, u"SUM=[Cost].[Cost].[Default]"_s})
                  .toStdString());

    ASSERT_TRUE(chart->Active());
    TIntChartSeries *revenue = chart->SeriesAt(0);
    TIntChartSeries *cost = chart->SeriesAt(1);
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(revenue->FieldCaption(), u"Revenue 2024"_s);
    EXPECT_EQ(revenue->Title(), u"Revenue 2024"_s);
    EXPECT_TRUE(NewIdentity.match(revenue->Uid()).hasMatch()) << revenue->Uid().toStdString();
    EXPECT_EQ(cost->Uid(), u"S2"_s);
    const QString label = chart->Labels()->Items(0)->Uid();
    EXPECT_TRUE(NewIdentity.match(label).hasMatch()) << label.toStdString();
    EXPECT_NE(label, revenue->Uid());
    for (TIntValueCollection *values : {map->Values(), value->Values()}) {
        const QString made = values->Items(0)->Uid();
        EXPECT_TRUE(NewIdentity.match(made).hasMatch()) << made.toStdString();
    }
    EXPECT_EQ(map->Values()->Items(1)->Uid(), u"{M2}"_s);
    EXPECT_EQ(value->Values()->Items(1)->Uid(), u"V2"_s);

    // Saved back through the file routine: the title stays, the identities are written.
    ASSERT_TRUE(Frame.Save());
    const QString saved = QString::fromUtf8(Server.lastRequest().body);
    ASSERT_TRUE(saved.startsWith(u"SET FILE\r\nFILE=[App\\Stored]\r\n"_s));
    for (const QString &line :
         QStringList{u"TEXT=      Title = 'Revenue 2024'\r\n"_s,
                     u"TEXT=      FieldCaption = 'Revenue 2024'\r\n"_s,
                     u"TEXT=      Uid = '"_s + revenue->Uid() + u"'\r\n"_s,
                     u"TEXT=      Uid = 'S2'\r\n"_s, u"TEXT=        Uid = '"_s + label + u"'\r\n"_s,
                     u"TEXT=        Uid = '{M2}'\r\n"_s, u"TEXT=        Uid = 'V2'\r\n"_s})
        EXPECT_TRUE(saved.contains(line)) << line.toStdString() << saved.toStdString();
}

} // namespace
