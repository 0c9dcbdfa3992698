// What a keyboard and a screen reader meet in the window: Tab out of the table, and the
// names of the controls and of the cell editor, read through Qt's accessibility interfaces.
#include "mainwindow_fixture.h"

#include "gotodialog.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace mhs::test {
namespace {

QString accessibleText(QObject *object, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QString();
}

// What a screen reader calls a control: its label where it has one (a combo box's name is
// its current item), else its name.
QString calledBy(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    if (!face)
        return QString();
    const auto labels = face->relations(QAccessible::Label);
    if (!labels.isEmpty())
        return labels.first().first->text(QAccessible::Name);
    return face->text(QAccessible::Name);
}

class AccessibilityTest : public MainWindowTest
{
protected:
    bool focusInGrid() const
    {
        QWidget *focus = QApplication::focusWidget();
        StringGrid *grid = form->ui().grid;
        return focus && (focus == grid || grid->isAncestorOf(focus));
    }
};

// Tab, Shift+Tab and the same with Ctrl leave the table at once, what was typed kept; the
// opposite key comes back to the same string, open for typing. The arrows move inside.
TEST_F(AccessibilityTest, TabLeavesTheTableWhichTheArrowsMoveIn)
{
    start();
    setTexts({"one", "two", "three"});
    press(Qt::Key_Down);
    EXPECT_EQ(currentRow(), 1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor());

    const struct
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        Qt::KeyboardModifiers back;
    } cases[] = {
        {"Tab", Qt::NoModifier, Qt::ShiftModifier},
        {"Shift+Tab", Qt::ShiftModifier, Qt::NoModifier},
        {"Ctrl+Tab", Qt::ControlModifier, Qt::ShiftModifier},
        {"Ctrl+Shift+Tab", Qt::ControlModifier | Qt::ShiftModifier, Qt::NoModifier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(focusInGrid());
        append(QStringLiteral("!"));
        press(Qt::Key_Tab, c.modifiers);
        EXPECT_FALSE(focusInGrid());
        EXPECT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(currentRow(), 1);

        press(Qt::Key_Tab, c.back);
        EXPECT_TRUE(focusInGrid());
        EXPECT_EQ(currentRow(), 1);
        EXPECT_EQ(QApplication::focusWidget(), editor());
    }
    EXPECT_EQ(texts(), (std::vector<std::string>{"one", "two!!!!", "three"}));
}

// The editor says which string it is, and what the shown columns beside it hold.
TEST_F(AccessibilityTest, TheCellEditorIsNamedAfterItsString)
{
    start();
    setTexts({"one", "two", "три"});
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(accessibleText(editor(), QAccessible::Name), QStringLiteral("String 2, Text"));
    EXPECT_EQ(accessibleText(editor(), QAccessible::Description), QStringLiteral("Bytes: 3"));
    press(Qt::Key_Up);
    EXPECT_EQ(accessibleText(editor(), QAccessible::Name), QStringLiteral("String 1, Text"));

    // The editor has the keyboard, not the table around it.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(editor())->state().focused);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(form->ui().grid)->state().focused);
}

// Every button and field of the tool bar has a name, and the go-to dialog's number field
// is tied to its label.
TEST_F(AccessibilityTest, EveryControlIsNamedOrLabelled)
{
    start();
    int named = 0;
    for (QWidget *control : form->ui().ToolBar->findChildren<QWidget *>()) {
        if (!qobject_cast<QToolButton *>(control) && !qobject_cast<QSpinBox *>(control) &&
            !qobject_cast<QComboBox *>(control))
            continue;
        // The tool bar's own overflow button is Qt's.
        if (!control->isVisibleTo(form.get()) || control->objectName().isEmpty() ||
            control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_FALSE(calledBy(control).isEmpty()) << control->objectName().toStdString();
        ++named;
    }
    EXPECT_GE(named, 10); // the eight buttons, Undo and Redo, and what of the rest fits
    EXPECT_EQ(accessibleText(form->ui().NewButton, QAccessible::Name), QStringLiteral("New file"));
    EXPECT_EQ(accessibleText(form->ui().codePageSpinEdit, QAccessible::Name),
              QStringLiteral("Code page number"));
    EXPECT_EQ(calledBy(form->ui().codePageComboBox), QStringLiteral("Code page"));
    // An unsupported number changes the hint, not the name.
    form->ui().codePageSpinEdit->setValue(12345);
    EXPECT_EQ(accessibleText(form->ui().codePageSpinEdit, QAccessible::Name),
              QStringLiteral("Code page number"));
    form->ui().codePageSpinEdit->setValue(850);

    auto *label = form->ui().goToDialog->findChild<QLabel *>(QStringLiteral("StringLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(),
              form->ui().goToDialog->findChild<QSpinBox *>(QStringLiteral("StringNumberSpinEdit")));
}

} // namespace
} // namespace mhs::test
