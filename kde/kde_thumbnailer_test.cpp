// The KDE thumbnail plugin as KIO's thumbnail worker uses it: loaded from its
// file through its metadata, asked for thumbnails, it gives glintra-render's
// own picture, pixel for pixel; a file that cannot be drawn, or a renderer
// that fails or hangs, gives no picture, soon, and leaves nothing behind.
#include <gtest/gtest.h>

#include <KIO/PreviewJob>
#include <KIO/ThumbnailCreator>
#include <KPluginFactory>
#include <KPluginMetaData>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The plugin's time limit, and how far past it a stopped renderer may take to
// be gone on a loaded machine.
constexpr qint64 kTimeLimitMs = 10000;
constexpr qint64 kSlackMs = 20000;

QString Renderer() { return qEnvironmentVariable("GLINTRA_RENDER_BINARY"); }

// The temporary folder as the test started: each test names one of its own.
QString g_temp;

// A release note in CP437: a shaded frame whose lines differ in length, which
// only a picture centred as a whole keeps square.
const QByteArray kNfo =
    "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\r\n"
    "\xB1\xB0 Glintra \xB0\xB1\r\n"
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB  \xB2\xB2\r\n"
    "\xBA release  \xBA\r\n"
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\r\n";
// Colour art: red and blue blocks under SGR sequences.
const QByteArray kAnsi =
    "\x1B[0;1;31m\xDB\xDB\xDB\xDB\x1B[0;34m\xDB\xDB\xDB\xDB\x1B[0m\r\n"
    "\x1B[42m    \x1B[0m text \x1B[1;33m\xB2\xB2\r\n";

class KdeThumbnailer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Renderer().isEmpty()) << "GLINTRA_RENDER_BINARY names no glintra-render";
        ASSERT_TRUE(dir_.isValid());
        // The defaults, whatever this machine's settings file says; and a temporary
        // folder of the test's own, to find what the plugin leaves behind.
        for (const char* name : {"home", "tmp", "files"}) ASSERT_TRUE(QDir(dir_.path()).mkpath(QLatin1String(name)));
        qputenv("HOME", Path("home").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", Path("home/.config").toLocal8Bit());
        qputenv("TMPDIR", Path("tmp").toLocal8Bit());
        // The renderer of this build, not an installed one.
        qputenv("GLINTRA_THUMBNAILER_RENDERER", Renderer().toLocal8Bit());

        // As KIO's thumbnail worker loads a plugin it found by its MIME types.
        const KPluginMetaData metaData(QStringLiteral(GLINTRA_PLUGIN_FILE));
        ASSERT_TRUE(metaData.isValid()) << GLINTRA_PLUGIN_FILE;
        const KPluginFactory::Result<KPluginFactory> factory = KPluginFactory::loadFactory(metaData);
        ASSERT_TRUE(factory) << factory.errorString.toStdString();
        creator_.reset(factory.plugin->create<KIO::ThumbnailCreator>());
        ASSERT_TRUE(creator_);
    }
    void TearDown() override { qputenv("TMPDIR", g_temp.toLocal8Bit()); }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(QStringLiteral("files/") + name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName();
    }

    // A shell script that stands in for glintra-render.
    QString StandIn(const QString& name, const QByteArray& body) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file.fileName();
    }

    KIO::ThumbnailResult Thumbnail(const QUrl& url, int size, const QString& mimeType) {
        return creator_->create(KIO::ThumbnailRequest(url, QSize(size, size), mimeType, 1.0, 0));
    }
    KIO::ThumbnailResult Thumbnail(const QString& path, int size, const QString& mimeType) {
        return Thumbnail(QUrl::fromLocalFile(path), size, mimeType);
    }

    QStringList Leftovers() const {
        return QDir(Path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_{g_temp + QStringLiteral("/kde_thumbnailer_test-XXXXXX")};
    std::unique_ptr<KIO::ThumbnailCreator> creator_;
};

QImage RendererPicture(const QString& input, int size, const QString& output) {
    QProcess renderer;
    renderer.start(Renderer(), {QStringLiteral("--centre"), QStringLiteral("whole"), QStringLiteral("--size"), QString::number(size), QStringLiteral("--"), input, output});
    EXPECT_TRUE(renderer.waitForFinished(60000));
    EXPECT_EQ(renderer.exitCode(), 0) << renderer.readAllStandardError().toStdString();
    return QImage(output, "png");
}

TEST_F(KdeThumbnailer, MetadataListsTheArtTypes) {
    const KPluginMetaData metaData(QStringLiteral(GLINTRA_PLUGIN_FILE));
    for (const char* type : {"text/x-nfo", "text/x-diz", "text/x-ansi", "image/x-xbin"})
        EXPECT_TRUE(metaData.supportsMimeType(QLatin1String(type))) << type;
    EXPECT_EQ(metaData.name(), QStringLiteral("NFO, DIZ and ANSI art (Glintra)"));
}

// The name begins with a dash: it reaches the renderer as a name, not an option.
TEST_F(KdeThumbnailer, GivesTheRenderersPicture) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* mimeType;
        int size;
    };
    const Case cases[] = {
        {"-release.nfo", kNfo, "text/x-nfo", 128},
        {"FILE_ID.DIZ", kNfo, "text/x-diz", 256},
        {"art.ans", kAnsi, "text/x-ansi", 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString input = Write(QLatin1String(c.name), c.bytes);
        const KIO::ThumbnailResult result = Thumbnail(input, c.size, QLatin1String(c.mimeType));
        ASSERT_TRUE(result.isValid());
        const QImage expected = RendererPicture(input, c.size, Path("expected.png"));
        ASSERT_FALSE(expected.isNull());
        EXPECT_LE(std::max(expected.width(), expected.height()), c.size);
        EXPECT_EQ(result.image().size(), expected.size());
        EXPECT_TRUE(result.image().convertToFormat(QImage::Format_ARGB32) ==
                    expected.convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(Leftovers(), QStringList());
    }
}

TEST_F(KdeThumbnailer, FileThatCannotBeDrawnGivesNoPicture) {
    const QString unreadable = Write(QStringLiteral("locked.nfo"), kNfo);
    QFile::setPermissions(unreadable, QFile::WriteOwner);
    struct Case {
        const char* what;
        QUrl url;
    };
    const Case cases[] = {
        {"missing", QUrl::fromLocalFile(Path("files/none.nfo"))},
        {"a folder", QUrl::fromLocalFile(Path("files"))},
        {"empty", QUrl::fromLocalFile(Write(QStringLiteral("empty.nfo"), {}))},
        {"unreadable", QUrl::fromLocalFile(unreadable)},
        {"not a local file", QUrl(QStringLiteral("https://example.invalid/release.nfo"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.url == QUrl::fromLocalFile(unreadable) && ::geteuid() == 0) continue;  // root reads it all the same
        const KIO::ThumbnailResult result = Thumbnail(c.url, 128, QStringLiteral("text/x-nfo"));
        EXPECT_FALSE(result.isValid());
        EXPECT_TRUE(result.image().isNull());
        EXPECT_EQ(Leftovers(), QStringList());
    }
}

TEST_F(KdeThumbnailer, RendererThatFailsGivesNoPicture) {
    const QString input = Write(QStringLiteral("release.nfo"), kNfo);
    QImage(300, 200, QImage::Format_RGB32).save(Path("large.png"), "png");
    QImage(1, 1, QImage::Format_RGB32).save(Path("small.png"), "png");
    const QByteArray output = "for out; do :; done; ";  // the last argument
    struct Case {
        const char* what;
        QByteArray script;
    };
    const Case cases[] = {
        {"fails", "echo 'glintra-render: broken' >&2; exit 1"},
        {"writes nothing", "exit 0"},
        {"writes no PNG", output + "echo text > \"$out\""},
        {"writes a larger picture", output + "cp '" + Path("large.png").toLocal8Bit() + "' \"$out\""},
        {"dies of a signal", output + "cp '" + Path("small.png").toLocal8Bit() + "' \"$out\"; kill -9 $$"},
        {"is no program", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString program = StandIn(QStringLiteral("renderer.sh"), c.script);
        if (c.script.isEmpty()) program = Path("no-such-renderer");
        qputenv("GLINTRA_THUMBNAILER_RENDERER", program.toLocal8Bit());
        const KIO::ThumbnailResult result = Thumbnail(input, 128, QStringLiteral("text/x-nfo"));
        EXPECT_FALSE(result.isValid());
        EXPECT_TRUE(result.image().isNull());
        EXPECT_EQ(Leftovers(), QStringList());
    }
}

TEST_F(KdeThumbnailer, RendererRunsWithTheFileAfterTheOptions) {
    const QString input = Write(QStringLiteral("release.nfo"), kNfo);
    const QString record = Path("arguments");
    const QString program = StandIn(QStringLiteral("recorder.sh"),
                                    "printf '%s\\n' \"$@\" > '" + record.toLocal8Bit() + "'; exec '" +
                                        Renderer().toLocal8Bit() + "' \"$@\"");
    qputenv("GLINTRA_THUMBNAILER_RENDERER", program.toLocal8Bit());
    ASSERT_TRUE(Thumbnail(input, 200, QStringLiteral("text/x-nfo")).isValid());
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(arguments.size(), 7) << arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(arguments.mid(0, 6), (QStringList{QStringLiteral("--centre"), QStringLiteral("whole"), QStringLiteral("--size"), QStringLiteral("200"), QStringLiteral("--"), input}));
    // The picture goes to a folder of the plugin's own in the temporary folder.
    EXPECT_TRUE(arguments[6].startsWith(Path("tmp") + QLatin1Char('/'))) << arguments[6].toStdString();
    EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(KdeThumbnailer, RendererThatHangsIsStopped) {
    const QString input = Write(QStringLiteral("release.nfo"), kNfo);
    const QString pidFile = Path("pid");
    const QString program = StandIn(QStringLiteral("hangs.sh"), "echo $$ > '" + pidFile.toLocal8Bit() + "'; exec sleep 600");
    qputenv("GLINTRA_THUMBNAILER_RENDERER", program.toLocal8Bit());
    QElapsedTimer clock;
    clock.start();
    const KIO::ThumbnailResult result = Thumbnail(input, 128, QStringLiteral("text/x-nfo"));
    const qint64 elapsed = clock.elapsed();
    EXPECT_FALSE(result.isValid());
    EXPECT_GE(elapsed, kTimeLimitMs - 100);
    EXPECT_LT(elapsed, kTimeLimitMs + kSlackMs);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t pid = file.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1) << "the renderer still runs";
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(Leftovers(), QStringList());
}

// The installed plugin, as Dolphin lists it in its preview settings and KIO's
// thumbnail worker loads it: among those of kf5/thumbcreator, by its file's
// MIME type, drawing with the installed renderer. The package test runs it,
// naming the installed file to draw.
TEST(InstalledKdeThumbnailer, FoundByTheFileTypeDrawsTheRenderersPicture) {
    const QString input = qEnvironmentVariable("GLINTRA_INSTALLED_PLUGIN");
    if (input.isEmpty()) GTEST_SKIP() << "for the package test, with the packages installed";
    qunsetenv("GLINTRA_THUMBNAILER_RENDERER");
    // Qt looks for plugins beside the program too, where this build's plugin lies.
    QCoreApplication::removeLibraryPath(QCoreApplication::applicationDirPath());
    const QVector<KPluginMetaData> plugins = KIO::PreviewJob::availableThumbnailerPlugins();
    const auto found = std::find_if(plugins.begin(), plugins.end(), [](const KPluginMetaData& plugin) {
        return plugin.fileName().endsWith(QStringLiteral("/kf5/thumbcreator/glintrathumbnail.so"));
    });
    ASSERT_NE(found, plugins.end()) << "KIO does not list the installed plugin";
    EXPECT_TRUE(found->supportsMimeType(QStringLiteral("text/x-nfo")));
    EXPECT_EQ(found->name(), QStringLiteral("NFO, DIZ and ANSI art (Glintra)"));
    const KPluginFactory::Result<KPluginFactory> factory = KPluginFactory::loadFactory(*found);
    ASSERT_TRUE(factory) << factory.errorString.toStdString();
    const std::unique_ptr<KIO::ThumbnailCreator> creator(factory.plugin->create<KIO::ThumbnailCreator>());
    ASSERT_TRUE(creator);
    const KIO::ThumbnailResult result =
        creator->create(KIO::ThumbnailRequest(QUrl::fromLocalFile(input), QSize(256, 256), QStringLiteral("text/x-nfo"), 1.0, 0));
    ASSERT_TRUE(result.isValid());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage expected = RendererPicture(input, 256, dir.filePath(QStringLiteral("expected.png")));
    ASSERT_FALSE(expected.isNull());
    EXPECT_TRUE(result.image().convertToFormat(QImage::Format_ARGB32) == expected.convertToFormat(QImage::Format_ARGB32));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    g_temp = QDir::tempPath();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
