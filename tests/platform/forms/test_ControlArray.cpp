/*
 * Checks control arrays, which gather the children of one type whose object names are a base name,
 * an underscore and an index, or which are filled by hand with Add. Indices may have holes, so
 * elements are reached by index and not by place in a list. The helpers built on them are tested
 * too: one enables elements from a string of digits, the other connects a signal of each element
 * to one handler that gets the index.
 */
#include "tests/platform/forms/FormsFixture.h"

#include "platform/forms/ControlArray.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using forms::ControlArray;

namespace {

TEST_F(Forms, ControlArrayFindsIndexedChildrenWithHoles)
{
    QWidget form;
    auto* frame = new QFrame(&form);
    QPushButton* b0 = button(&form, "CmdABM_0");
    QPushButton* b2 = button(frame, "CmdABM_2");  // nested: still an element
    QPushButton* b5 = button(&form, "CmdABM_5");
    // These three must stay out of the array: a suffix that is no number, another base name, and
    // the index 99999. The count of 3 and the upper bound of 5 prove it.
    button(&form, "CmdABM_x");
    button(&form, "CmdABMs_1");
    button(&form, "CmdABM_99999");
    (new QLabel(&form))->setObjectName("CmdABM_1");  // wrong type: not an element

    ControlArray<QPushButton> arr(&form, "CmdABM");
    EXPECT_EQ(arr.Count(), 3);
    EXPECT_EQ(arr.LBound(), 0);
    EXPECT_EQ(arr.UBound(), 5);
    EXPECT_EQ(arr.Indices(), (QList<int>{0, 2, 5}));
    EXPECT_EQ(arr(0), b0);
    EXPECT_EQ(arr(2), b2);
    EXPECT_EQ(arr.IndexOf(b5), 5);
    EXPECT_EQ(arr.IndexOf(&form), -1);
    EXPECT_FALSE(arr.Exists(1));

    try {
        arr(1);
        FAIL() << "no error for a hole";
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, 340);
        EXPECT_EQ(e.Description, "No existe el elemento '1' de la matriz de controles");
    }

    delete b5;  // a destroyed element is gone, not dangling
    EXPECT_FALSE(arr.Exists(5));
    EXPECT_THROW(arr(5), vb::ErrObject);
    EXPECT_EQ(arr.Elements(), (QList<QPushButton*>{b0, b2}));

    // An array made without a form starts empty. Its UBound of -1 lets a loop from 0 up to it run
    // no turn.
    ControlArray<QPushButton> empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.UBound(), -1);
    auto* made = new QPushButton(&form);
    empty.Add(3, made);
    EXPECT_EQ(empty(3), made);
    EXPECT_THROW(empty.Add(-1, made), vb::ErrObject);
}

TEST_F(Forms, EnabledStringsSetByPositionAndLeaveTheRest)
{
    struct Case {
        const char* mask;
        const char* before;
        const char* after;
    };
    // Ten elements; "before" and "after" give each element's Enabled as 1/0.
    const Case cases[] = {
        {"1100000010", "1111111111", "1100000010"},
        {"1111111111", "0000000000", "1111111111"},
        {"  01  ", "1111111111", "0111111111"},  // blanks trimmed
        {"1x0", "0101010101", "1101010101"},     // other characters leave the element
        {"", "1010101010", "1010101010"},
        {"000000000000000", "1111111111", "0000000000"},  // longer than the array
    };
    QWidget form;
    ControlArray<QPushButton> arr;
    for (int i = 0; i < 10; ++i)
        arr.Add(i, new QPushButton(&form));
    for (const Case& c : cases) {
        for (int i = 0; i < 10; ++i)
            arr(i)->setEnabled(c.before[i] == '1');
        // With "1x0" on 0101010101, element 0 is switched on, element 1 keeps its 1, element 2 is
        // set to 0, and the rest lie beyond the mask, which gives 1101010101.
        forms::ApplyEnabledString(arr, QString::fromLatin1(c.mask));
        QString got;
        for (int i = 0; i < 10; ++i)
            got += arr(i)->isEnabled() ? u'1' : u'0';
        EXPECT_EQ(got.toStdString(), c.after) << c.mask;
    }

    // Holes: position i governs index i - 1 and a missing index is skipped.
    ControlArray<QPushButton> holes;
    holes.Add(0, new QPushButton(&form));
    holes.Add(2, new QPushButton(&form));
    // The second character falls on the missing index 1 and is passed over without an error, and
    // the third reaches index 2. Characters count indices, not the elements present.
    forms::ApplyEnabledString(holes, "000");
    EXPECT_FALSE(holes(0)->isEnabled());
    EXPECT_FALSE(holes(2)->isEnabled());
    forms::ApplyEnabledString(holes, "1x1");
    EXPECT_TRUE(holes(0)->isEnabled());
    EXPECT_TRUE(holes(2)->isEnabled());
    // A mask shorter than the array touches only the positions it has, so index 2 stays enabled.
    forms::ApplyEnabledString(holes, "0");
    EXPECT_FALSE(holes(0)->isEnabled());
    EXPECT_TRUE(holes(2)->isEnabled());
}

TEST_F(Forms, ConnectArrayPassesTheIndex)
{
    QWidget form;
    button(&form, "Cmd_0");
    button(&form, "Cmd_3");
    ControlArray<QPushButton> arr(&form, "Cmd");
    QList<int> clicked;
    forms::ConnectArray(arr, &QPushButton::clicked, &form, [&](int index) { clicked << index; });
    QList<int> toggled;
    // The handler may also take the signal's own arguments after the index, here the bool of
    // clicked. Both connections hold at once, so each click fills both lists.
    forms::ConnectArray(arr, &QPushButton::clicked, &form, [&](int index, bool) { toggled << index; });
    arr(3)->click();
    arr(0)->click();
    EXPECT_EQ(clicked, (QList<int>{3, 0}));
    EXPECT_EQ(toggled, (QList<int>{3, 0}));
}

}  // namespace
