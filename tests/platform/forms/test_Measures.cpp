#include "tests/platform/forms/FormsFixture.h"

#include "platform/forms/Measures.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

TEST_F(Forms, TwipsConvertAtFifteenPerPixelRoundingHalvesAway)
{
    struct Case {
        double twips;
        int pixels;
    };
    const Case cases[] = {{0, 0},      {7, 0},    {8, 1},      {15, 1},   {22.4, 1},
                          {697.5, 47}, {-60, -4}, {5775, 385}, {1395, 93}};
    for (const Case& c : cases)
        EXPECT_EQ(forms::TwipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(forms::PixelsToTwips(385), 5775);
    EXPECT_EQ(forms::PixelsToTwips(-4), -60);
}

TEST_F(Forms, GeometryInTwipsActsOnTheMdiFrameOfAChild)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    forms::Move(edit, 1620, 1290, 1275, 285);
    EXPECT_EQ(edit->geometry(), QRect(108, 86, 85, 19));
    EXPECT_EQ(forms::Left(edit), 1620);
    EXPECT_EQ(forms::Width(edit), 1275);
    forms::SetTop(edit, 150);
    forms::SetHeight(edit, 300);
    EXPECT_EQ(forms::Top(edit), 150);
    EXPECT_EQ(forms::Height(edit), 300);
    EXPECT_EQ(forms::Left(edit), 1620);

    QMdiArea area;
    area.resize(800, 600);
    auto* child = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(child);
    forms::SetLeft(child, 1500);
    forms::SetWidth(child, 6000);
    EXPECT_EQ(sub->x(), 100);
    EXPECT_EQ(sub->width(), 400);
    EXPECT_EQ(forms::Left(child), 1500);

    EXPECT_GT(forms::ScreenWidthTwips(), 0);
    EXPECT_EQ(forms::ScreenWidthTwips() % forms::TwipsPerPixel, 0);
    EXPECT_THROW(forms::Left(nullptr), vb::ErrObject);
}

TEST_F(Forms, ColoursOfTheRuntimeAreBgr)
{
    EXPECT_EQ(forms::VbColor(15855599), QColor(239, 239, 241));
    EXPECT_EQ(forms::VbColor(16777215), QColor(255, 255, 255));
    EXPECT_EQ(forms::VbColor(0xFF), QColor(255, 0, 0));
    EXPECT_EQ(forms::VbColor(long(0x80000018)), QApplication::palette().color(QPalette::ToolTipBase));

    QWidget form;
    auto* edit = new QLineEdit(&form);
    edit->setObjectName("TxtData_1");
    EXPECT_EQ(forms::BackColor(edit), -1);
    forms::SetBackColor(edit, 15855599);
    EXPECT_EQ(forms::BackColor(edit), 15855599);
    EXPECT_TRUE(edit->styleSheet().contains("#efeff1")) << edit->styleSheet().toStdString();
    EXPECT_TRUE(edit->styleSheet().contains("#000000"));  // dark text on a light back
}

}  // namespace
