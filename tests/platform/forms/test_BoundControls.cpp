/*
 * Checks the Tag and DataField texts a control carries, and the changed flag that TrackDataChanged
 * sets going for a line edit, a check box and a combo box. The flag must stay down when code
 * alters the value and rise when the user does.
 */
#include "tests/platform/forms/FormsFixture.h"

#include "platform/forms/BoundControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST_F(Forms, TagDataFieldAndTheChangedFlagFollowTheUserOnly)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    EXPECT_EQ(forms::Tag(edit), "");
    forms::SetTag(edit, "C(30)");
    forms::SetDataField(edit, "Nombre");
    EXPECT_EQ(edit->property("Tag").toString(), "C(30)");
    EXPECT_EQ(forms::DataField(edit), "Nombre");
    EXPECT_EQ(forms::Tag(nullptr), "");

    auto* check = new QCheckBox(&form);
    auto* combo = new QComboBox(&form);
    combo->addItems({"a", "b"});
    for (QWidget* w :
         {static_cast<QWidget*>(edit), static_cast<QWidget*>(check), static_cast<QWidget*>(combo)})
        forms::TrackDataChanged(w);

    edit->setText("por codigo");
    check->setChecked(true);
    combo->setCurrentIndex(1);
    EXPECT_FALSE(forms::DataChanged(edit));
    EXPECT_FALSE(forms::DataChanged(check));
    EXPECT_FALSE(forms::DataChanged(combo));

    QTest::keyClicks(edit, "x");
    check->click();
    // Selecting an index in code does not emit activated, which Qt keeps for a choice by the user,
    // so the test emits it itself to stand for one.
    emit combo->activated(0);
    EXPECT_TRUE(forms::DataChanged(edit));
    EXPECT_TRUE(forms::DataChanged(check));
    EXPECT_TRUE(forms::DataChanged(combo));
    forms::SetDataChanged(edit, false);
    EXPECT_FALSE(forms::DataChanged(edit));
}

}  // namespace
