#include "platform/tapplication.h"

#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QPixmap>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>
#include <functional>
#include <optional>
#include <unistd.h>

#include "platform/chooser_placement.h"
#include "core/files/app_rules.h"
#include "core/text/errors.h"
#include "platform/message_boxes.h"
#include "platform/raw_picture.h"

namespace glintra {

namespace {

std::string RunningExecutablePath(const char* argv0) {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
    return argv0 ? argv0 : "";
}

// A picture of the style that is read from its file the first time it is drawn
// or measured, not when it is asked for.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Real().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Real().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("glintra-deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    // The style's own pictures are compiled into Qt: asking whether there is
    // one (every bar's layout does) need not read it.
    bool isNull() override { return icon_ ? icon_->isNull() : false; }

private:
    QIcon& Real() {
        if (!icon_) icon_ = make_();
        return *icon_;
    }
    std::function<QIcon()> make_;
    std::optional<QIcon> icon_;
};

// The program's icon. At the sizes the window hands to the window manager it is
// the pixels drawn from its SVG at build time, so that start-up loads no SVG icon
// plugin and reads no PNG; any other size or look is drawn from the SVG, read
// when first asked for.
class WindowIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Svg().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The icon is square: it fits the square of the smaller side.
        if (size.isValid() && !size.isEmpty()) return QSize(1, 1).scaled(size, Qt::KeepAspectRatio);
        return Svg().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (mode == QIcon::Normal && state == QIcon::Off && size.width() == size.height())
            for (int i = 0; i < kRendered; ++i)
                if (size.width() == kSides[i]) return Rendered(i);
        return Svg().pixmap(size, 1.0, mode, state);
    }
    // Like the SVG's: none, so that the window hands over its usual sizes.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {}; }
    QString key() const override { return QStringLiteral("glintra-window-icon"); }
    QIconEngine* clone() const override { return new WindowIconEngine(*this); }
    bool isNull() override { return false; }

private:
    static constexpr int kRendered = 4;
    static constexpr int kSides[kRendered] = {16, 32, 64, 128};
    QIcon& Svg() {
        if (!svg_) svg_ = QIcon(QStringLiteral(":/icons/mainicon.svg"));
        return *svg_;
    }
    QPixmap Rendered(int i) {
        if (rendered_[i].isNull()) {
            rendered_[i] = QPixmap::fromImage(ReadRawPicture(QStringLiteral(":/icons/mainicon-window-%1.rgba").arg(kSides[i]),
                                                             QSize(kSides[i], kSides[i])));
            if (rendered_[i].isNull()) return Svg().pixmap(QSize(kSides[i], kSides[i]), 1.0);
        }
        return rendered_[i];
    }
    std::optional<QIcon> svg_;
    QPixmap rendered_[kRendered];
};

// The application's style. The menu bar and every toolbar ask the style for
// the arrow of their extension button when they are made; reading that first
// picture has Qt load each image format plugin in turn to ask whether it reads
// the file, which is most of what the window's start-up spends beyond a bare
// window. The arrows are seldom shown, so they are read when first drawn.
class ApplicationStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        // The arrow's way is that of the moment it is asked for.
        QStyleOption asked;
        asked.direction = option ? option->direction : QGuiApplication::layoutDirection();
        const QStyle* base = baseStyle();
        return QIcon(new DeferredIconEngine([base, icon, asked] { return base->standardIcon(icon, &asked); }));
    }
};

}  // namespace

QString ApplicationTitleFor(const std::string& executablePath) {
    QString bytesRule = QString::fromUtf8(ApplicationTitleFromPath(executablePath));
    if (bytesRule.isEmpty()) return bytesRule;
    return bytesRule.left(1) + bytesRule.mid(1).toLower();
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    title_ = ApplicationTitleFor(RunningExecutablePath(argc > 0 ? argv[0] : nullptr));
    setApplicationName(title_);
    setApplicationDisplayName(QString());
    setStyle(new ApplicationStyle);
    setWindowIcon(QIcon(new WindowIconEngine));
    setDesktopFileName(QStringLiteral("glintra"));
}

TApplication::~TApplication() = default;

TApplication* TApplication::Instance() { return static_cast<TApplication*>(QCoreApplication::instance()); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException();
        return true;
    }
}

void TApplication::HandleException() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        ShowException("Out of memory");
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown error");
    }
}

void TApplication::ShowException(const std::string& message) {
    ++errorBoxesShown_;
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    // The window that was active and the control with the focus get them back.
    const FocusGiveBack giveBack;
    TMessageBox box(QMessageBox::Critical, title_, QString::fromUtf8(ErrorBoxText(message)),
                    QMessageBox::Ok, giveBack.ActiveWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void ShowMessage(const QString& text) {
    TMessageBox box(QMessageBox::NoIcon, TApplication::Instance()->Title(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    ExecCentredOnScreen(box);
}

}  // namespace glintra
