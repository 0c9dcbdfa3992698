/*
 * Builds a fixed-size modal window with two tab pages and a close button, laid out in pixels. The
 * constructor creates every widget and fills in the texts that stay the same, while the title,
 * version line and picture remain empty until the window is shown. Each show requested by the
 * program passes through showEvent to showTexts, which reads the application's current name and
 * icon and the version word set by then, and fits the labels to their texts.
 */
#include "aboutdialog.h"

#include <mhstrings/version.h>

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mhs {

namespace {

// The label belongs to `parent`, which deletes it. Plain text format shows any markup characters
// in a text literally.
QLabel *newLabel(QWidget *parent, const char *name, int x, int y)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    // A size in pixels, not points, keeps the text in proportion to the fixed pixel positions
    // around it.
    font.setPixelSize(19);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    // A little space from the page's edge; the label's place stays as designed.
    label->setContentsMargins(8, 0, 0, 0);
    label->move(x, y);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(320, 240);
    setModal(true);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setGeometry(0, 0, 320, 200);

    // Made without a parent: addTab gives the page to the tab widget, which then owns it.
    AboutSheet = new QWidget;
    AboutSheet->setObjectName(QStringLiteral("AboutSheet"));
    PageControl->addTab(AboutSheet, QStringLiteral("About"));
    TitleLabel = newLabel(AboutSheet, "TitleLabel", 0, 16);
    VersionLabel = newLabel(AboutSheet, "VersionLabel", 0, 48);
    AuthorLabel = newLabel(AboutSheet, "AuthorLabel", 0, 80);
    AuthorLabel->setText(QStringLiteral("By the MHStrings developers"));
    // The line wraps left of the picture instead of running under it.
    AuthorLabel->setWordWrap(true);
    // The picture begins at x 176, so a width of 172 leaves a gap of 4 pixels.
    AuthorLabel->setFixedWidth(172);
    // The program's terms, in the SPDX name that packagers and tools read.
    LicenseLabel = newLabel(AboutSheet, "LicenseLabel", 0, 136);
    LicenseLabel->setText(QStringLiteral("Licence: GPL-3.0-or-later"));
    QFont licenseFont = LicenseLabel->font();
    licenseFont.setPixelSize(12);
    LicenseLabel->setFont(licenseFont);
    LicenseLabel->setWordWrap(true);
    LicenseLabel->setFixedWidth(172);
    AppImage = new QLabel(AboutSheet);
    AppImage->setObjectName(QStringLiteral("AppImage"));
    AppImage->setGeometry(176, 40, 128, 128);
    // An icon may yield a pixmap smaller than 128 by 128; it then sits in the middle of the label.
    AppImage->setAlignment(Qt::AlignCenter);

    CreditsSheet = new QWidget;
    CreditsSheet->setObjectName(QStringLiteral("CreditsSheet"));
    PageControl->addTab(CreditsSheet, QStringLiteral("Credits"));
    CreditsMemo = new QPlainTextEdit(CreditsSheet);
    CreditsMemo->setObjectName(QStringLiteral("CreditsMemo"));
    CreditsMemo->setReadOnly(true);
    CreditsMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    CreditsMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CreditsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CreditsMemo->setPlainText(creditsText());
    auto *creditsLayout = new QVBoxLayout(CreditsSheet);
    creditsLayout->setContentsMargins(2, 2, 2, 2);
    creditsLayout->addWidget(CreditsMemo);
    PageControl->setCurrentIndex(0);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                              QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(120, 206, 89, 26);
    // As the default button it also answers the Enter key.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // needs no fresh texts.
    if (!event->spontaneous())
        showTexts();
}

void AboutDialog::showTexts()
{
    // Without a display name set, Qt returns the application name here.
    TitleLabel->setText(QGuiApplication::applicationDisplayName());
    TitleLabel->adjustSize();
    // QStringLiteral needs MHSTRINGS_VERSION to be a string literal, not a variable.
    VersionLabel->setText(m_versionWord + QLatin1Char(' ') + QStringLiteral(MHSTRINGS_VERSION));
    VersionLabel->adjustSize();
    AuthorLabel->adjustSize();
    LicenseLabel->adjustSize();
    // The author line must have its wrapped height first. bottom() is the last row inside the
    // label, so an author line at y 80 that is 50 high ends at 129 and the licence goes to 133,
    // with three rows free between them. This replaces the y given in the constructor.
    LicenseLabel->move(0, AuthorLabel->geometry().bottom() + 4);
    const QIcon icon = QGuiApplication::windowIcon();
    // Without a window icon the label keeps what it had, which is nothing on a first opening.
    if (!icon.isNull())
        AppImage->setPixmap(icon.pixmap(128, 128));
}

QString AboutDialog::creditsText()
{
    return QStringLiteral(
        "The program icon, a scroll of text under a rune-marked wax seal, was drawn for "
        "MHStrings by its developers (resources/mhstrings.png, made by "
        "resources/mhstrings-icon.py).\n"
        "\n"
        "The tool bar and menu icons in resources/icons were drawn for MHStrings by its "
        "developers with ImageMagick (resources/icons/make_icons.sh); their letters are set in "
        "DejaVu Sans Bold, a free font (https://dejavu-fonts.github.io).\n"
        "\n"
        "Where the desktop's icon theme has an icon for the same command, the tool bar and the "
        "menus show the theme's icon instead, under that theme's own licence.");
}

} // namespace mhs
