#include "gotodialog.h"

#include "mainwindow.h"
#include "stringgrid.h"
#include "stringtablemodel.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <limits>

namespace mhs {

namespace {

// A spin edit that takes a typed number outside its range as the nearest bound. A plain
// QSpinBox refuses the keystroke that leaves the range, so 5000 could not even be typed.
class ClampingSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

    QValidator::State validate(QString &input, int &) const override
    {
        bool negative;
        qlonglong number;
        if (!parse(input, negative, number))
            return isSignOnly(input) ? QValidator::Intermediate : QValidator::Invalid;
        return number >= minimum() && number <= maximum() ? QValidator::Acceptable
                                                          : QValidator::Intermediate;
    }

    void fixup(QString &input) const override
    {
        bool negative;
        qlonglong number;
        if (parse(input, negative, number))
            input = QString::number(std::clamp<qlonglong>(number, minimum(), maximum()));
    }

private:
    static bool isSignOnly(const QString &input)
    {
        const QString text = input.trimmed();
        return text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+");
    }

    // An optional sign and decimal digits; a number too long for 64 bits counts as the
    // largest one of its sign.
    static bool parse(const QString &input, bool &negative, qlonglong &number)
    {
        QString text = input.trimmed();
        negative = text.startsWith(QLatin1Char('-'));
        if (negative || text.startsWith(QLatin1Char('+')))
            text.remove(0, 1);
        if (text.isEmpty())
            return false;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        bool ok;
        number = text.toLongLong(&ok);
        if (!ok)
            number = std::numeric_limits<qlonglong>::max();
        if (negative)
            number = -number;
        return true;
    }
};

QLabel *newLabel(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

GoToDialog::GoToDialog(MainWindow &mainWindow, QWidget *parent)
    : QDialog(parent), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("GoToForm"));
    setWindowTitle(QStringLiteral("Go to string"));
    setFixedSize(250, 100);
    setModal(true);

    StringLabel = newLabel(this, "StringLabel", QStringLiteral("String:"), 8, 22);
    StringNumberSpinEdit = new ClampingSpinBox(this);
    StringNumberSpinEdit->setObjectName(QStringLiteral("StringNumberSpinEdit"));
    StringNumberSpinEdit->setGeometry(74, 24, 110, 23);
    StringNumberSpinEdit->setRange(0, 0);
    StringNumberSpinEdit->setSingleStep(1);
    // A screen reader names the field after its label.
    StringLabel->setBuddy(StringNumberSpinEdit);
    OfLabel = newLabel(this, "OfLabel", QStringLiteral("/"), 192, 24);
    StringNumberLabel = newLabel(this, "StringNumberLabel", QString(), 200, 24);

    OKButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                               QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(8, 64, 117, 33);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(125, 64, 117, 33);
    // Esc closes the dialog the same way (QDialog::reject).
    connect(OKButton, &QPushButton::clicked, this, [this] {
        goToChosenString();
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void GoToDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    showTable();
}

void GoToDialog::showTable()
{
    const int highest = m_mainWindow.model()->rowCount() - 1;
    // Without strings the highest number is -1; the spin edit still does not go below 0.
    StringNumberSpinEdit->setRange(0, std::max(highest, 0));
    StringNumberLabel->setText(QString::number(highest));
    StringNumberLabel->adjustSize();
    StringNumberSpinEdit->setValue(m_mainWindow.ui().grid->currentIndex().row());
    StringNumberSpinEdit->selectAll();
    StringNumberSpinEdit->setFocus();
}

void GoToDialog::goToChosenString()
{
    m_mainWindow.runGuarded([this] {
        // A number still being typed counts, clamped to the table.
        StringNumberSpinEdit->interpretText();
        if (m_mainWindow.model()->rowCount() == 0)
            return; // no string to go to
        m_mainWindow.goToString(StringNumberSpinEdit->value());
    });
}

} // namespace mhs
