// The About box: the program's name, the system it runs on, the maker's notice
// and the program icon, modal to the main window.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include "main/tform1.h"

namespace glintra {

namespace {

// Builds the About box anew at each call and runs it until the user closes it. ShowAbout stacks
// its text through AddLine, sets that column beside the icon and puts an OK button below. The
// widgets start without a parent; nesting their layouts into the dialog's own hands them to it, so
// they are destroyed with the dialog on return. Lines are plain text, so markup characters in a
// system name show as they are.
QLabel* AddLine(QVBoxLayout* lines, const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lines->addWidget(label);
    return label;
}

}  // namespace

void TForm1::ShowAbout() {
    const QString name = QStringLiteral("Glintra v1.0");
    // CustomizeWindowHint drops the default frame hints, so only the title, system menu and close
    // button named here are asked for.
    QDialog box(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setWindowTitle(name);
    box.setFont(QApplication::font("QMessageBox"));

    auto* iconLabel = new QLabel;
    iconLabel->setObjectName(QStringLiteral("AboutIcon"));
    const QIcon icon = QApplication::windowIcon();
    // The pixel ratio keeps the picture sharp on scaled screens: at 2.0, up to 64 by 64 pixels
    // fill the 32 by 32 label.
    iconLabel->setPixmap(icon.pixmap(QSize(32, 32), box.devicePixelRatioF()));
    iconLabel->setFixedSize(32, 32);
    iconLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    QLabel* title = AddLine(lines, name, "AboutTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // The system's own lines: what the program runs on.
    AddLine(lines, QSysInfo::prettyProductName(), "AboutSystem");
    QString kernel = QSysInfo::kernelType();
    // A kernel type of "linux" is shown as "Linux"; an empty one has no first character to change.
    if (!kernel.isEmpty()) kernel[0] = kernel[0].toUpper();
    AddLine(lines,
            QStringLiteral("%1 %2, %3")
                .arg(kernel, QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture()),
            "AboutKernel");
    AddLine(lines, QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())), "AboutToolkit");
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    lines->addSpacing(4);
    lines->addWidget(rule);
    lines->addSpacing(4);
    AddLine(lines,
            tr("Glintra %1 — просмотр NFO и DIZ. © 2026 разработчики Glintra")
                .arg(QStringLiteral(GLINTRA_VERSION)),
            "AboutNotice");

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(iconLabel, 0, Qt::AlignTop);
    top->addLayout(lines, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setIcon(QIcon());
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);

    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog takes the size its contents ask for, however long the system's lines are, and
    // cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    box.exec();
}

}  // namespace glintra
