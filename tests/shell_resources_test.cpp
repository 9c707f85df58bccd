// The menu resource and the dialog templates: exact captions and ids, dialog
// units turned into pixels, and the built dialogs' tab order, default button,
// Enter and Escape.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "FakeDesktopServices.h"
#include "TestSupport.h"
#include "shell/Commands.h"
#include "shell/Dialogs.h"
#include "shell/Resources.h"

namespace morvant::testing {
namespace {

// Each popup is checked in stored order, and then each of its items is checked in stored order for
// both caption and command id.
TEST(MenuResource, DropDownsAndItemsAreExactlyAsStored) {
    struct Popup {
        const char* caption;
        std::vector<std::pair<const char*, int>> items;
    };
    // Trailing ASCII blanks and ideographic blanks (U+3000) are part of the captions.
    const Popup expected[] = {
        {"ファイル  ", {{"読出し", 101}, {"保存", 102}, {"印刷", 103}, {"終了", 104}}},
        {"グラフ描画　", {{"描画更新", 201}, {"重ね描き", 202}, {"クリア", 203}, {"データの描画", 204}}},
        {"ＦＥＴ増幅器　", {{"直列負帰還増幅器", 301}}},
        {"解析特性  　",
         {{"利得・位相周波数特性", 401}, {"利得周波数特性", 402}, {"位相周波数特性", 403}, {"ベクトル軌跡", 404}}},
        {"定数増減　　", {{"増加１", 501}, {"減少１", 502}, {"初期値", 503}}},
        {"定数設定　　", {{"回路定数", 601}, {"グラフ定数", 602}, {"グラフ倍率", 603}}},
        {"説明　　 　", {{"ヘルプ ", 701}, {"バージョン ", 702}}},
    };
    const std::vector<MenuPopupResource> menu = loadMenuResource("MENUCONTROL");
    // ASSERT rather than EXPECT, because the loop indexes `expected` by the menu's index and a
    // length mismatch would read past the array.
    ASSERT_EQ(menu.size(), std::size(expected));
    for (std::size_t i = 0; i < menu.size(); ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(menu[i].caption, QString::fromUtf8(expected[i].caption));
        // Same guard for the items: the inner loop indexes the expected item list by the loaded
        // item's position.
        ASSERT_EQ(menu[i].items.size(), expected[i].items.size());
        for (std::size_t k = 0; k < menu[i].items.size(); ++k) {
            EXPECT_EQ(menu[i].items[k].caption, QString::fromUtf8(expected[i].items[k].first));
            EXPECT_EQ(menu[i].items[k].commandId, expected[i].items[k].second);
        }
    }
}

// Lookup ignores case. A name that is only a prefix of the stored one finds nothing and yields an
// empty list rather than failing.
TEST(MenuResource, NameMatchesWithoutRegardToCase) {
    EXPECT_EQ(loadMenuResource("MenuControl").size(), 7u);
    EXPECT_TRUE(loadMenuResource("MENU").empty());
}

class MenuCommandsTest : public ProgramStateTest {};

// Every item of the menu reaches a command: each one either repaints or does
// something the desktop sees.
TEST_F(MenuCommandsTest, EveryMenuItemRunsACommand) {
    // Program state is reset for every item, so a mode left by one command (such as overlay)
    // cannot carry over into the next.
    for (const MenuPopupResource& popup : loadMenuResource("MENUCONTROL")) {
        for (const MenuItemResource& item : popup.items) {
            SCOPED_TRACE(item.commandId);
            resetProgramState();
            // A fresh fake desktop per item means whatever it records belongs to this command
            // alone.
            FakeDesktopServices desktop;
            handleCommand(face(), item.commandId, desktop);
            // Any one of four effects counts: a repaint request, a shown message, a print job or
            // the window closing.
            const bool seen = !desktop.invalidations.empty() || !desktop.messages.empty() ||
                              !desktop.printJobNames.empty() || desktop.closed;
            EXPECT_TRUE(seen);
        }
    }
}

// The lowercase name finds DLG3, and a name with no stored template yields an empty optional.
TEST(DialogTemplates, MagnificationDialogAsStored) {
    const std::optional<DialogTemplate> dlg = loadDialogTemplate("dlg3");
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->caption, QString("グラフ倍率の設定"));
    EXPECT_EQ(dlg->fontFace, QString("ＭＳ Ｐゴシック"));
    EXPECT_EQ(dlg->fontPointSize, 9);
    EXPECT_EQ(dlg->rect, QRect(210, 0, 129, 69));
    std::vector<int> ids;
    for (const DialogControl& c : dlg->controls) ids.push_back(c.id);
    // Controls come back in template order, which the indexes below rely on: OK 1, Cancel 2,
    // labels 4000 and 4001, edits 3000 and 3001, then group box 4005.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4000, 4001, 3000, 3001, 4005}));
    EXPECT_EQ(dlg->controls[0].kind, ControlKind::DefaultPushButton);
    EXPECT_TRUE(dlg->controls[0].tabStop);  // DLG3's OK alone is a tab stop
    EXPECT_EQ(dlg->controls[1].text, QString("ｷｬﾝｾﾙ"));
    EXPECT_EQ(dlg->controls[4].kind, ControlKind::Edit);
    // Control rectangles are kept in dialog units, not pixels.
    EXPECT_EQ(dlg->controls[4].rect, QRect(50, 20, 35, 14));
    EXPECT_EQ(dlg->controls[6].kind, ControlKind::GroupBox);
    EXPECT_FALSE(loadDialogTemplate("DLG4"));
}

TEST(DialogTemplates, ConstantDialogsAsStored) {
    const std::optional<DialogTemplate> dlg1 = loadDialogTemplate("DLG1");
    const std::optional<DialogTemplate> dlg2 = loadDialogTemplate("DLG2");
    ASSERT_TRUE(dlg1 && dlg2);
    EXPECT_EQ(dlg1->caption, QString("回路定数設定"));
    EXPECT_EQ(dlg1->rect, QRect(210, 0, 159, 71));
    EXPECT_EQ(dlg1->fontPointSize, 10);
    EXPECT_FALSE(dlg1->controls[0].tabStop);  // OK: default, but no tab stop
    EXPECT_EQ(dlg1->controls[2].text, QString("Ｒ　［Ω］："));
    EXPECT_EQ(dlg1->controls[6].rect, QRect(50, 30, 50, 15));  // the one edit 15 high
    EXPECT_EQ(dlg2->caption, QString("グラフ定数設定"));
    EXPECT_EQ(dlg2->rect, QRect(210, 0, 159, 116));
    ASSERT_EQ(dlg2->controls.size(), 13u);
    EXPECT_EQ(dlg2->controls[12].id, 3004);  // the last edit comes after the group box
    EXPECT_EQ(dlg2->controls[8].kind, ControlKind::GroupBox);
    EXPECT_EQ(dlg2->controls[11].text, QString("計算点数："));
}

// mulDiv gives a*b/c rounded to the nearest integer, with halves going away from zero. The product
// 2e9*3 is beyond int range yet still divides correctly, and a zero divisor gives 0.
TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
    EXPECT_EQ(mulDiv(45, 6, 4), 68);    // 67.5
    EXPECT_EQ(mulDiv(-45, 6, 4), -68);  // -67.5
    EXPECT_EQ(mulDiv(25, 13, 8), 41);   // 40.625
    EXPECT_EQ(mulDiv(14, 13, 8), 23);   // 22.75
    EXPECT_EQ(mulDiv(3, 1, 8), 0);      // 0.375
    EXPECT_EQ(mulDiv(2'000'000'000, 3, 4), 1'500'000'000);  // no overflow in the product
    EXPECT_EQ(mulDiv(1, 1, 0), 0);
}

// Horizontal values scale by base.x/4 and vertical ones by base.y/8, through mulDiv. For DLG1 OK
// with base {6,13}: 110*6/4=165, 25*13/8=40.625→41, 45*6/4=67.5→68 and 14*13/8=22.75→23.
TEST(DialogUnits, RectanglesScaleByQuarterAndEighthOfTheBaseUnits) {
    struct Case {
        const char* name;
        QRect units;
        DialogBaseUnits base;
        QRect pixels;
    };
    const Case cases[] = {
        {"DLG1 OK", {110, 25, 45, 14}, {6, 13}, {165, 41, 68, 23}},
        {"DLG1 edit 3001", {50, 30, 50, 15}, {6, 13}, {75, 49, 75, 24}},
        {"DLG3 frame", {210, 0, 129, 69}, {5, 12}, {263, 0, 161, 104}},
        {"DLG2 group box", {0, 0, 105, 115}, {7, 16}, {0, 0, 184, 230}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dialogUnitsToPixels(c.units, c.base), c.pixels);
    }
}

// Pixel size is the point size times dpi over 72, rounded: 10*96/72=13.33→13, 9*96/72=12 and
// 10*120/72=16.67→17. The base units are only bounded, since they come from the matched font's
// metrics.
TEST(DialogUnits, FontIsTheProportionalGothicAtThePointSize) {
    const std::optional<DialogTemplate> dlg1 = loadDialogTemplate("DLG1");
    const std::optional<DialogTemplate> dlg3 = loadDialogTemplate("DLG3");
    ASSERT_TRUE(dlg1 && dlg3);
    EXPECT_EQ(dialogFont(*dlg1, 96).pixelSize(), 13);
    EXPECT_EQ(dialogFont(*dlg3, 96).pixelSize(), 12);
    EXPECT_EQ(dialogFont(*dlg1, 120).pixelSize(), 17);  // 16.67
    EXPECT_EQ(QFontInfo(dialogFont(*dlg1, 96)).family(), QString("IPAPGothic"));
    const DialogBaseUnits base = dialogBaseUnits(dialogFont(*dlg1, 96));
    EXPECT_GT(base.x, 3);
    EXPECT_LT(base.x, 13);
    EXPECT_GE(base.y, 13);
    EXPECT_LT(base.y, 20);
}

// Widgets that the Tab key visits, in order, starting from the dialog.
std::vector<int> tabOrder(const QDialog& dialog) {
    std::vector<int> ids;
    // The walk starts at the dialog's successor in the focus chain and stops when the chain comes
    // back round to the dialog.
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain()) {
        // Only direct children that accept Tab focus count, so widgets nested inside a control are
        // skipped.
        if ((w->focusPolicy() & Qt::TabFocus) && w->parentWidget() == &dialog) {
            // Each widget is identified by the "controlId" property, read back as an int.
            ids.push_back(w->property("controlId").toInt());
        }
    }
    return ids;
}

TEST(BuiltDialogs, ControlsSitWhereTheTemplateSaysInTabOrder) {
    const std::optional<DialogTemplate> dlg1 = loadDialogTemplate("DLG1");
    ASSERT_TRUE(dlg1);
    // With a null parent, the returned unique_ptr alone owns the dialog.
    const std::unique_ptr<QDialog> dialog = buildDialog(*dlg1, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QString("回路定数設定"));
    // Base units come from the built dialog's own font, so the expected geometry follows whatever
    // font was actually matched.
    const DialogBaseUnits base = dialogBaseUnits(dialog->font());
    for (const DialogControl& c : dlg1->controls) {
        SCOPED_TRACE(c.id);
        QWidget* widget = dialogControl(*dialog, c.id);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), dialogUnitsToPixels(c.rect, base));
    }
    EXPECT_EQ(dialog->size(), dialogUnitsToPixels(dlg1->rect, base).size());
    // DLG1's OK has no tab stop in its template, so Tab skips it. In DLG3, where OK is a tab stop,
    // it leads the order.
    EXPECT_EQ(tabOrder(*dialog), (std::vector<int>{2, 3000, 3001, 3002}));
    auto* ok = qobject_cast<QPushButton*>(dialogControl(*dialog, 1));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    // Click focus lets the mouse focus OK while Tab passes it by, and as the default button it
    // still answers Enter.
    EXPECT_EQ(ok->focusPolicy(), Qt::ClickFocus);
    EXPECT_NE(qobject_cast<QGroupBox*>(dialogControl(*dialog, 4005)), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(dialogControl(*dialog, 4002))->text(), QString("Ｌ　［Ｈ］："));

    const std::optional<DialogTemplate> dlg3 = loadDialogTemplate("DLG3");
    ASSERT_TRUE(dlg3);
    EXPECT_EQ(tabOrder(*buildDialog(*dlg3, nullptr)), (std::vector<int>{1, 2, 3000, 3001}));
}

TEST(BuiltDialogs, GroupBoxesNeverTakeTheClicksOfTheEditsInside) {
    const std::optional<DialogTemplate> dlg2 = loadDialogTemplate("DLG2");
    ASSERT_TRUE(dlg2);
    const std::unique_ptr<QDialog> dialog = buildDialog(*dlg2, nullptr);
    QWidget* edit = dialogControl(*dialog, 3001);
    ASSERT_NE(edit, nullptr);
    // A click in the middle of an edit reaches the edit, not the frame around it,
    // whether the edit comes before the group box in the template or after it.
    EXPECT_EQ(dialog->childAt(edit->geometry().center()), edit);
    QWidget* lastEdit = dialogControl(*dialog, 3004);
    // 3004 comes after the group box in the template, unlike 3001, so both placements are covered.
    EXPECT_EQ(dialog->childAt(lastEdit->geometry().center()), lastEdit);
}

// Runs `name` with `edits`, acting on the dialog once it is open.
int runWith(const char* name, std::map<int, std::string>& edits, std::function<void(QDialog&)> act) {
    // The zero-delay timer fires once the modal loop in runTemplateDialog processes events, so the
    // active modal widget is then the open dialog. If there is none, the action is skipped.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        act(*dialog);
    });
    // The result of the dialog is returned. `edits` is read to fill the edits and is written back
    // only as the later tests show.
    return runTemplateDialog(name, edits, nullptr);
}

TEST(BuiltDialogs, EnterPressesOkAndReadsTheEditsBack) {
    // Keys are control ids and values fill those edits before the dialog shows.
    std::map<int, std::string> edits{{3000, "1.5"}, {3001, "1.2"}};
    std::string shownFirst;
    const int result = runWith("DLG3", edits, [&shownFirst](QDialog& dialog) {
        auto* edit = qobject_cast<QLineEdit*>(dialogControl(dialog, 3000));
        shownFirst = edit->text().toStdString();
        // Text with a comma and a non-ASCII word is set to show that it is returned as typed, with
        // no number parsing.
        edit->setText("2,5 倍");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    // Enter reaches the default OK, which gives 1. Edit 3001 was left untouched, so it keeps
    // "1.2".
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shownFirst, "1.5");
    EXPECT_EQ(edits[3000], sjis("2,5 倍"));  // Shift-JIS on the way back
    EXPECT_EQ(edits[3001], "1.2");
}

TEST(BuiltDialogs, EscapeAndCancelReturnZeroAndLeaveTheEdits) {
    // Escape, the Cancel button (id 2) and closing the window must each give 0 and keep the map's
    // old value, even though the edit was changed to "9".
    const std::function<void(QDialog&)> actions[] = {
        [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](QDialog& d) { qobject_cast<QPushButton*>(dialogControl(d, 2))->click(); },
        [](QDialog& d) { d.close(); },
    };
    for (const auto& act : actions) {
        // A fresh map on every pass keeps one action's outcome from hiding another's.
        std::map<int, std::string> edits{{3000, "1.5"}};
        const int result = runWith("DLG3", edits, [&act](QDialog& dialog) {
            qobject_cast<QLineEdit*>(dialogControl(dialog, 3000))->setText("9");
            act(dialog);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(edits[3000], "1.5");
    }
}

TEST(BuiltDialogs, OkInAConstantDialogReturnsOne) {
    std::map<int, std::string> edits;
    // Even with nothing to fill or read back, pressing OK still returns 1.
    const int result = runWith("DLG1", edits, [](QDialog& dialog) {
        qobject_cast<QPushButton*>(dialogControl(dialog, 1))->click();
    });
    EXPECT_EQ(result, 1);
}

TEST(BuiltDialogs, UnknownTemplateIsACancel) {
    std::map<int, std::string> edits;
    // A missing template returns 0, as a cancel does, so no dialog opens and there is no timer
    // action to run.
    EXPECT_EQ(runTemplateDialog("DLG9", edits, nullptr), 0);
}

}  // namespace
}  // namespace morvant::testing
