/*
 * Shows the same strings decoded in several ways, one column for each reading and one row for each
 * string, with a button for each reading. Everything is built in the constructor, and the order of
 * `readings` ties columns, cells and buttons together. A reading's button stores its code page and
 * accepts the dialog, while Cancel rejects it and leaves the choice empty.
 */
#include "readingsdialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mhs {

ReadingsDialog::ReadingsDialog(const Texts &texts, const QList<Reading> &readings,
                               const QList<Row> &rows, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReadingsDialog"));
    setWindowTitle(texts.title);
    auto *intro = new QLabel(texts.intro, this);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);

    m_table = new QTableWidget(int(rows.size()), int(readings.size()), this);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setAccessibleName(texts.title);
    intro->setBuddy(m_table);
    QStringList labels;
    for (const Reading &reading : readings)
        labels.append(reading.label);
    m_table->setHorizontalHeaderLabels(labels);
    QStringList titles;
    for (int row = 0; row < rows.size(); ++row) {
        titles.append(rows.at(row).title);
        // Column n shows the row's text n. A row with fewer texts than there are readings gets
        // empty cells, because value() returns an empty string past the end.
        for (int column = 0; column < readings.size(); ++column) {
            // The whole text in the hint too, for a long string in a narrow column.
            auto *cell = new QTableWidgetItem(rows.at(row).readings.value(column));
            cell->setToolTip(cell->text());
            m_table->setItem(row, column, cell);
        }
    }
    m_table->setVerticalHeaderLabels(titles);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->resizeRowsToContents();

    auto *buttons = new QDialogButtonBox(this);
    for (const Reading &reading : readings) {
        QPushButton *button = buttons->addButton(reading.choose, QDialogButtonBox::AcceptRole);
        // An auto-default button becomes the default while it has the focus. With that off, Enter
        // on any reading's button still means the default set below.
        button->setAutoDefault(false);
        // Copied, because the click comes after the constructor's arguments may be gone.
        const int codePage = reading.codePage;
        connect(button, &QPushButton::clicked, this, [this, codePage] {
            // Set before accept(), so that whoever is told of the closing already finds the
            // choice.
            m_chosen = codePage;
            accept();
        });
        m_choose.append(button);
        m_codePages.append(codePage);
    }
    // The suggested reading, second after the one in force, is the default.
    if (m_choose.size() > 1)
        m_choose.at(1)->setDefault(true);
    m_cancel = buttons->addButton(texts.cancel, QDialogButtonBox::RejectRole);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(760, 360);
}

QPushButton *ReadingsDialog::chooseButton(int codePage) const
{
    // The two lists are filled in step, so an index in one is valid in the other. A code page
    // listed twice gives its first button.
    const qsizetype at = m_codePages.indexOf(codePage);
    return at < 0 ? nullptr : m_choose.at(at);
}

} // namespace mhs
