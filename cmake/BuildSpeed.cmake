# Precompiled headers (GLINTRA_PRECOMPILE_HEADERS, on in the presets, off for a plain
# configure such as the package's): Qt's headers took most of each file's compile time, parsed
# again for every file. With them on, each library parses its Qt module once, and the tests of
# a layer share one precompiled header. Off, every file compiles with only the headers it
# names, which the package build checks.
option(GLINTRA_PRECOMPILE_HEADERS "Precompile Qt's and GoogleTest's headers" OFF)

# The Qt headers most files include, not whole modules: <QtGui> or <QtWidgets> whole took
# longer to precompile than the files they would serve.
set(GLINTRA_GUI_HEADERS <QByteArray> <QColor> <QCoreApplication> <QFont> <QFontMetrics>
    <QGuiApplication> <QImage> <QObject> <QPainter> <QString> <QStringList> <QTimer>)
set(GLINTRA_WIDGETS_HEADERS ${GLINTRA_GUI_HEADERS} <QAccessible> <QAction> <QApplication>
    <QClipboard> <QDialog> <QEvent> <QFile> <QFileInfo> <QIcon> <QLabel> <QMenu> <QMessageBox>
    <QMimeData> <QPixmap> <QPointer> <QPushButton> <QScreen> <QWidget>)
set(GLINTRA_TEST_HEADERS <QDir> <QProcess> <QScrollBar> <QSignalSpy> <QTemporaryDir> <QTest>)

# glintra_precompile(TARGET HEADER...): TARGET precompiles the given headers, when asked for.
function(glintra_precompile target)
  if(GLINTRA_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# GLINTRA_FAST_LINKER (on in the presets): link with mold when it is installed, which links
# a test of the sanitizer build, with its debugging information, in a fraction of ld's time.
# Without mold, or off, the compiler's own linker.
option(GLINTRA_FAST_LINKER "Link with mold when it is installed" OFF)
if(GLINTRA_FAST_LINKER)
  find_program(GLINTRA_MOLD ld.mold)
  if(GLINTRA_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()
