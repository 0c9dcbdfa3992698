#include "stringtextdialog.h"

#include "visiblecontrols.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mhs {

namespace {

bool keptAsItIs(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\t');
}

// The editor shows line feeds as line breaks and tabs as tabs, but turns a carriage return
// or a line separator into a line break of its own: those show as symbols. A symbol that
// the text itself contains stays that character.
QString toShown(const QString &text)
{
    // The test for a symbol reads the untouched text, not the copy being changed: the symbol put
    // in for a first carriage return must not stop the second one from being replaced.
    QString shown = text;
    for (QChar &c : shown) {
        const QChar symbol = keptAsItIs(c) ? QChar() : controlSymbol(c);
        if (!symbol.isNull() && !text.contains(symbol))
            c = symbol;
    }
    return shown;
}

QString fromShown(const QString &shown, const QString &original)
{
    QString text = shown;
    for (QChar &c : text) {
        // A symbol that the original contains was not put in by toShown(), so it stays. One that
        // the user types becomes its control character, unless that is a line feed or a tab.
        const std::optional<QChar> control = symbolControl(c);
        if (control && !keptAsItIs(*control) && !original.contains(c))
            c = *control;
    }
    return text;
}

} // namespace

StringTextDialog::StringTextDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextEditForm"));
    setWindowTitle(QStringLiteral("Edit string"));
    setModal(true);
    resize(640, 360);

    TextMemo = new QPlainTextEdit(this);
    TextMemo->setObjectName(QStringLiteral("TextMemo"));
    TextMemo->setTabChangesFocus(false);
    TextMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Ctrl+Enter is OK, as it goes on to the next string in the cell editor; Enter types a
    // line break.
    TextMemo->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TextMemo);
    layout->addLayout(buttons);
}

bool StringTextDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TextMemo && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void StringTextDialog::setText(const QString &text)
{
    m_original = text;
    m_shown = toShown(text);
    TextMemo->setPlainText(m_shown);
    TextMemo->moveCursor(QTextCursor::End);
    TextMemo->setFocus();
}

QString StringTextDialog::text() const
{
    const QString shown = TextMemo->toPlainText();
    // An edit that was undone compares equal too and yields the original.
    return shown == m_shown ? m_original : fromShown(shown, m_original);
}

} // namespace mhs
