#include "translator.h"

#include "catalogue.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace mhs {

namespace {

// What QAction::toolTip() shows when no tool tip was set, made as Qt makes it: the text
// without "..." and "&" marks, trimmed (Qt keeps an ellipsis character). A tool tip equal to
// it is not a text of its own.
QString derivedToolTip(QString text)
{
    text.remove(QLatin1String("..."));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&'))
            text.remove(i, 1);
    }
    return text.trimmed();
}

// A number (a string number, a count) is set by its owner and is no language.
bool isNumber(const QString &text)
{
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("[\\s\\d+\\-.,]*")));
    return number.match(text).hasMatch();
}

class Walker
{
public:
    Walker(const QString &prefix, const Catalogue *catalogue)
        : m_prefix(prefix), m_catalogue(catalogue)
    {
    }

    void visit(QObject *object, bool isRoot);
    void text(QObject *holder, const QByteArray &key, const QString &identifier,
              const std::function<QString()> &get, const std::function<void(const QString &)> &set);

    QList<WindowText> texts;
    QString captionIdentifier;

private:
    QString identifier(const QObject *object, const QString &property) const
    {
        return m_prefix + QLatin1Char('.') + object->objectName().toLower() + QLatin1Char('.') +
               property;
    }

    void visitTexts(QObject *object);

    QString m_prefix;
    const Catalogue *m_catalogue;
};

// The English text is kept on the object the first time it is seen, together with the
// text last set here; a current text that differs from the last one set was changed by
// its owner and is left as it is.
void Walker::text(QObject *holder, const QByteArray &key, const QString &identifier,
                  const std::function<QString()> &get,
                  const std::function<void(const QString &)> &set)
{
    const QByteArray englishKey = "mhs_english_" + key;
    const QByteArray lastKey = "mhs_last_" + key;
    const QString current = get();
    QVariant english = holder->property(englishKey.constData());
    if (!english.isValid()) {
        english = current;
        holder->setProperty(englishKey.constData(), current);
        holder->setProperty(lastKey.constData(), current);
    } else if (current != holder->property(lastKey.constData()).toString()) {
        return;
    }
    const QString englishText = english.toString();
    if (englishText.isEmpty() || isNumber(englishText))
        return;
    texts.append({identifier, englishText});
    const QString translated =
        m_catalogue ? m_catalogue->translate(identifier, englishText) : englishText;
    if (translated != current)
        set(translated);
    // What the object now shows, which may not be the translation where it refuses texts.
    holder->setProperty(lastKey.constData(), get());
}

void Walker::visitTexts(QObject *object)
{
    if (object->property("mhs_ownText").toBool())
        return;
    if (auto *action = qobject_cast<QAction *>(object)) {
        const bool ownToolTip = action->toolTip() != derivedToolTip(action->text());
        text(
            action, "text", identifier(action, QStringLiteral("caption")),
            [action] { return action->text(); },
            [action](const QString &t) { action->setText(t); });
        if (ownToolTip)
            text(
                action, "hint", identifier(action, QStringLiteral("hint")),
                [action] { return action->toolTip(); },
                [action](const QString &t) { action->setToolTip(t); });
        return;
    }
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return;
    // A tool button that shows an action takes its text and tool tip from the action.
    auto *toolButton = qobject_cast<QToolButton *>(widget);
    const bool followsAction = toolButton && toolButton->defaultAction();

    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        text(
            menu, "title", identifier(menu, QStringLiteral("caption")),
            [menu] { return menu->title(); }, [menu](const QString &t) { menu->setTitle(t); });
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !followsAction) {
        text(
            button, "text", identifier(button, QStringLiteral("caption")),
            [button] { return button->text(); },
            [button](const QString &t) { button->setText(t); });
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        // A label placed by hand sizes itself to its new text, as it did to its English one;
        // one in a layout is sized by the layout.
        const bool placed = label->parentWidget() && label->parentWidget()->layout() &&
                            label->parentWidget()->layout()->indexOf(label) >= 0;
        text(
            label, "text", identifier(label, QStringLiteral("caption")),
            [label] { return label->text(); },
            [label, placed](const QString &t) {
                label->setText(t);
                if (!placed)
                    label->adjustSize();
            });
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        text(
            group, "title", identifier(group, QStringLiteral("caption")),
            [group] { return group->title(); }, [group](const QString &t) { group->setTitle(t); });
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        for (int i = 0; i < combo->count(); ++i) {
            const QString index = QStringLiteral("items[%1]").arg(i);
            text(
                combo, index.toLatin1(), identifier(combo, index),
                [combo, i] { return combo->itemText(i); },
                [combo, i](const QString &t) { combo->setItemText(i, t); });
        }
    } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            if (page->objectName().isEmpty())
                continue;
            text(
                page, "tab", identifier(page, QStringLiteral("caption")),
                [tabs, page] { return tabs->tabText(tabs->indexOf(page)); },
                [tabs, page](const QString &t) { tabs->setTabText(tabs->indexOf(page), t); });
        }
    } else if (auto *table = qobject_cast<QTableView *>(widget); table && table->model()) {
        QAbstractItemModel *model = table->model();
        for (int section = 0; section < model->columnCount(); ++section) {
            const QString column = QStringLiteral("columns[%1].title.caption").arg(section);
            text(
                table, column.toLatin1(), identifier(table, column),
                [model, section] { return model->headerData(section, Qt::Horizontal).toString(); },
                [model, section](const QString &t) {
                    model->setHeaderData(section, Qt::Horizontal, t);
                });
        }
    }
    if (!followsAction)
        text(
            widget, "hint", identifier(widget, QStringLiteral("hint")),
            [widget] { return widget->toolTip(); },
            [widget](const QString &t) { widget->setToolTip(t); });
}

void Walker::visit(QObject *object, bool isRoot)
{
    if (isRoot) {
        auto *window = static_cast<QWidget *>(object);
        // A title with the modified mark's place is composed by its window, which translates
        // its parts itself.
        if (!window->windowTitle().contains(QLatin1String("[*]")))
            text(
                window, "windowTitle",
                captionIdentifier.isEmpty() ? m_prefix + QStringLiteral(".caption")
                                            : captionIdentifier,
                [window] { return window->windowTitle(); },
                [window](const QString &t) { window->setWindowTitle(t); });
    } else {
        // Dialogs and other windows kept inside this one are translated on their own.
        if (auto *widget = qobject_cast<QWidget *>(object);
            widget && widget->isWindow() && !qobject_cast<QMenu *>(widget))
            return;
        // Qt's own inner parts (qt_spinbox_lineedit, qt_scrollarea_viewport) carry no texts.
        const QString name = object->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            visitTexts(object);
    }
    for (QObject *child : object->children())
        visit(child, false);
}

} // namespace

QList<WindowText> translateWindow(QWidget *window, const QString &prefix,
                                  const Catalogue *catalogue, const QString &captionIdentifier)
{
    Walker walker(prefix, catalogue);
    walker.captionIdentifier = captionIdentifier;
    walker.visit(window, true);
    return walker.texts;
}

} // namespace mhs
