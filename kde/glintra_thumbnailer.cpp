// The thumbnail plugin of KDE's file managers (Dolphin, Konqueror) for NFO,
// DIZ and ANSI art. They run Qt 5 and the program Qt 6, which cannot share a
// process: so the picture is drawn by glintra-render in a child process, as
// the freedesktop thumbnailer has it drawn, and only its PNG is read here.
#include <KIO/ThumbnailCreator>
#include <KPluginFactory>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace {

Q_LOGGING_CATEGORY(lcThumbnailer, "glintra.thumbnailer", QtWarningMsg)

// A thumbnail takes the renderer a second or two at most, of any file, on a
// busy machine: it reads at most the first few MiB. A renderer still running
// after this is stuck, and the file manager is waiting for it.
constexpr int kTimeLimitMs = 10000;
// The largest size glintra-render draws a thumbnail at.
constexpr int kMaxThumbnailSize = 4096;

// The installed renderer; the tests name a stand-in (one that hangs or fails).
QString RendererPath() {
    const QString standIn = qEnvironmentVariable("GLINTRA_THUMBNAILER_RENDERER");
    return standIn.isEmpty() ? QStringLiteral(GLINTRA_RENDER_PATH) : standIn;
}

// A renderer that outlives the file manager's worker (killed when the view
// moves on) would run on for nobody.
class RendererProcess : public QProcess {
protected:
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }
};

}  // namespace

class GlintraThumbnailer : public KIO::ThumbnailCreator {
    Q_OBJECT
public:
    GlintraThumbnailer(QObject* parent, const QVariantList& args) : KIO::ThumbnailCreator(parent, args) {}

    KIO::ThumbnailResult create(const KIO::ThumbnailRequest& request) override;
};

KIO::ThumbnailResult GlintraThumbnailer::create(const KIO::ThumbnailRequest& request) {
    if (!request.url().isLocalFile()) return KIO::ThumbnailResult::fail();
    // The target size already counts the screen's pixel ratio.
    const QSize target = request.targetSize();
    const int size = std::min(std::max(target.width(), target.height()), kMaxThumbnailSize);
    if (size <= 0) return KIO::ThumbnailResult::fail();

    // The picture goes to a folder of this call's own (mode 0700), gone when it returns.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/glintra-thumbnail-XXXXXX"));
    if (!folder.isValid()) {
        qCWarning(lcThumbnailer) << "no temporary folder:" << folder.errorString();
        return KIO::ThumbnailResult::fail();
    }
    const QString output = folder.filePath(QStringLiteral("thumbnail.png"));

    RendererProcess renderer;
    renderer.setProgram(RendererPath());
    // The file's name after "--", so that a name beginning with a dash is a name.
    renderer.setArguments({QStringLiteral("--centre"), QStringLiteral("whole"), QStringLiteral("--size"),
                           QString::number(size), QStringLiteral("--"),
                           request.url().toLocalFile(), output});
    // Qt 5's plugin folders mean nothing to the Qt 6 renderer.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_PLUGIN_PATH"));
    renderer.setProcessEnvironment(environment);
    renderer.setStandardInputFile(QProcess::nullDevice());
    renderer.setStandardOutputFile(QProcess::nullDevice());

    QElapsedTimer clock;
    clock.start();
    renderer.start();
    if (!renderer.waitForStarted(kTimeLimitMs)) {
        qCWarning(lcThumbnailer) << "cannot run" << renderer.program() << renderer.errorString();
        return KIO::ThumbnailResult::fail();
    }
    const int left = static_cast<int>(std::max<qint64>(kTimeLimitMs - clock.elapsed(), 1));
    if (!renderer.waitForFinished(left) && renderer.state() != QProcess::NotRunning) {
        renderer.kill();
        renderer.waitForFinished(-1);
        qCWarning(lcThumbnailer) << renderer.program() << "ran past" << kTimeLimitMs << "ms on"
                                 << request.url().toLocalFile() << "and was stopped";
        return KIO::ThumbnailResult::fail();
    }
    if (renderer.exitStatus() != QProcess::NormalExit || renderer.exitCode() != 0) {
        // The renderer says what went wrong in one line.
        qCDebug(lcThumbnailer) << request.url().toLocalFile() << ":"
                               << QString::fromLocal8Bit(renderer.readAllStandardError().left(1000)).trimmed();
        return KIO::ThumbnailResult::fail();
    }

    QImageReader reader(output, "png");
    const QSize pictureSize = reader.size();
    // Never larger than asked: anything else is not the renderer's thumbnail.
    if (!pictureSize.isValid() || pictureSize.width() > size || pictureSize.height() > size) {
        qCWarning(lcThumbnailer) << renderer.program() << "wrote no PNG of at most" << size << "pixels";
        return KIO::ThumbnailResult::fail();
    }
    const QImage picture = reader.read();
    if (picture.isNull()) {
        qCWarning(lcThumbnailer) << "unreadable thumbnail:" << reader.errorString();
        return KIO::ThumbnailResult::fail();
    }
    return KIO::ThumbnailResult::pass(picture);
}

K_PLUGIN_CLASS_WITH_JSON(GlintraThumbnailer, "glintrathumbnail.json")

#include "glintra_thumbnailer.moc"
