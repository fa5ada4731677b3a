#pragma once

#include "ChartClasses.h"
#include "ChartDoubles.h"
#include "Connection.h"
#include "IntChart.h"
#include "IntFrame.h"
#include "ServerTestSupport.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UtilButtonAction.h"
#include "UtilGlobals.h"
#include "WorksheetClasses.h"

#include <QChart>
#include <QChartView>

#include <gtest/gtest.h>

// The worksheet, the test server and the chart that the business chart tests share.

using namespace Qt::StringLiterals;
using TestSupport::RequestBody;

// Revenue and cost by region: the reply to every chart request of these tests.
inline const QString RegionReply = uR"(
rule CONSOLIDATE RECORDS
  output OK
  field Region String
  field Revenue Double
  field Cost Double
  record N=North | 100 | 60
  record S=South | 0 | 80
  record West | 120 | 0
)"_s;

// The Qt Charts chart the business chart draws into.
inline QChart *PlotOf(const TIntChart &chart)
{
    auto *view = qobject_cast<QChartView *>(chart.View());
    return view ? view->chart() : nullptr;
}

inline std::string Text(const QByteArray &body)
{
    return QString::fromUtf8(body).toStdString();
}

class ChartTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWorksheetClasses();
        RegisterChartClasses();
        ASSERT_TRUE(Server.start());
        TestSupport::ConnectTo(Connection, Server);
        Connection.SetDatabase(u"Demo"_s);
        GlobalConnection = &Connection;
        Frame.setObjectName(u"Frame_1"_s);
        Frame.resize(900, 600);
        Chart = new TIntChart(&Frame);
        Chart->setObjectName(u"Chart1"_s);
        Chart->SetSize(700, 400);
        Chart->Init();
    }
    void TearDown() override
    {
        GlobalConnection = nullptr;
        SetButtonActionRunner(nullptr);
    }

    void Serve(const QString &fixtures = RegionReply)
    {
        ASSERT_TRUE(Server.loadFixtures(fixtures));
    }

    TIntLabelItem *AddLabel(const QString &field)
    {
        TIntLabelItem *label = Chart->Labels()->Add();
        label->Init(field, field);
        return label;
    }

    template<class T>
    T *AddSeries(const QString &field, TFieldKind kind = fkDouble)
    {
        auto *series = new T(Chart);
        series->Init(kind, fcSum, field, QString());
        return series;
    }

    // Region; revenue as bars, cost as a line; on the table Sales.
    void RegionChart()
    {
        Chart->SetTable(u"Sales"_s);
        Region = AddLabel(u"Region"_s);
        Revenue = AddSeries<TIntBarSeries>(u"Revenue"_s);
        Cost = AddSeries<TIntLineSeries>(u"Cost"_s);
    }

    static QStringList Header(const QString &table = u"Sales"_s)
    {
        return {u"CONSOLIDATE RECORDS"_s, u"TABLE=["_s + table + u"]"_s,
                u"MAXRECORDS=5000"_s,     u"NULLFACTOR=True"_s,
                u"NULLS=True"_s,          u"GROUPSTOFILTERS=False"_s,
                u"PARALLEL=True"_s};
    }

    TestServer Server;
    TConnection Connection;
    TIntFrame Frame;
    TIntChart *Chart = nullptr;
    TIntLabelItem *Region = nullptr;
    TIntBarSeries *Revenue = nullptr;
    TIntLineSeries *Cost = nullptr;
};

// The chart with the designer's tab control standing by, which counts the modified flags.
class ChartDrops : public ChartTest
{
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        SetDesignTabs(&Tabs);
    }
    void TearDown() override
    {
        SetDesignTabs(nullptr);
        ChartTest::TearDown();
    }
    TDesignTabsDouble Tabs;
};
