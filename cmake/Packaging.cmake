# The Debian package: `cpack` in the build directory writes glintra_<version>_<arch>.deb from
# everything `cmake --install` puts under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glintra)
set(CPACK_PACKAGE_VENDOR "Glintra developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Glintra developers <dev@glintra.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for NFO and DIZ files with DOS text art")
set(CPACK_PACKAGE_DESCRIPTION
    "Glintra shows the release notes and file descriptions of the DOS era, .nfo
and .diz files, as their authors drew them: the bytes of the CP437 code page
become box frames, shaded blocks and accented letters, lime on black, with
every line centred. Huge files open at once, Next and Previous step through
the other NFO and DIZ files of the folder, and the font and colours are kept
between runs.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps finds the libraries the binary links (Qt, libstdc++, libc). What it cannot see
# is stated here: the platform plugin Qt loads at run time, the SVG image plugin for the icons,
# the font the view falls back to when no console font is installed, and the MIME database
# that knows text/x-nfo.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, fonts-dejavu-core, shared-mime-info")

# A source tarball must not carry build trees or the repository.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/out/" "\\\\.swp$")

include(CPack)
