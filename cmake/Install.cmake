# Desktop integration: the desktop entry, the icon in the hicolor theme, the MIME types, the
# AppStream metainfo, the thumbnailer and the sample NFO. The binary itself is installed by src/CMakeLists.txt.

set(GLINTRA_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)
# The AppStream component id must be a reverse domain name. The project owns no domain yet, so it
# is built from the reserved glintra.invalid of the maintainer address; change it here only.
set(GLINTRA_APPSTREAM_ID "invalid.glintra.Glintra")
# Where the screenshots of the metainfo are published: AppStream takes web addresses only. Until
# the project has a site of its own this names the same reserved domain.
set(GLINTRA_SCREENSHOT_URL "https://glintra.invalid/screenshots" CACHE STRING
    "Web folder that holds the README's screenshots, for the AppStream metainfo")

# --- Icons: the SVG as is, plus PNGs rendered from it for the fixed sizes of the theme.
set(GLINTRA_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/icons/mainicon.svg)
set(GLINTRA_ICON_SIZES 16 32 48 64 128 256)
set(GLINTRA_ICON_DIR ${PROJECT_BINARY_DIR}/icons/hicolor)

add_executable(glintra_render_icons ${PROJECT_SOURCE_DIR}/tools/render_icons.cpp)
target_link_libraries(glintra_render_icons PRIVATE glintra_warnings Qt6::Gui Qt6::Svg)
set_target_properties(glintra_render_icons PROPERTIES AUTOMOC OFF)

set(GLINTRA_ICON_PNGS "")
foreach(size ${GLINTRA_ICON_SIZES})
  list(APPEND GLINTRA_ICON_PNGS ${GLINTRA_ICON_DIR}/${size}x${size}/apps/glintra.png)
endforeach()
add_custom_command(
  OUTPUT ${GLINTRA_ICON_PNGS}
  COMMAND glintra_render_icons ${GLINTRA_ICON_SVG} ${GLINTRA_ICON_DIR} ${GLINTRA_ICON_SIZES}
  DEPENDS glintra_render_icons ${GLINTRA_ICON_SVG}
  COMMENT "Rendering the program icon for the hicolor theme"
  VERBATIM)
add_custom_target(glintra_icons ALL DEPENDS ${GLINTRA_ICON_PNGS})

install(FILES ${GLINTRA_ICON_SVG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME glintra.svg)
foreach(size ${GLINTRA_ICON_SIZES})
  install(FILES ${GLINTRA_ICON_DIR}/${size}x${size}/apps/glintra.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# --- MIME types. shared-mime-info has known text/x-nfo for years; a system whose database
# lacks it gets our own declaration of it, so that .nfo files still reach Glintra.
set(GLINTRA_NFO_MIME_TYPE "")
set(glintra_system_mime "")
foreach(dir ${CMAKE_INSTALL_FULL_DATADIR} /usr/local/share /usr/share)
  if(EXISTS ${dir}/mime/packages/freedesktop.org.xml)
    set(glintra_system_mime ${dir}/mime/packages/freedesktop.org.xml)
    break()
  endif()
endforeach()
if(glintra_system_mime)
  file(STRINGS ${glintra_system_mime} glintra_nfo_lines REGEX "type=\"text/x-nfo\"")
endif()
if(NOT glintra_nfo_lines)
  message(STATUS "No text/x-nfo in the system MIME database: glintra.xml declares it")
  set(GLINTRA_NFO_MIME_TYPE [=[

  <mime-type type="text/x-nfo">
    <comment>NFO document</comment>
    <comment xml:lang="ru">документ NFO</comment>
    <sub-class-of type="text/plain"/>
    <glob pattern="*.nfo"/>
  </mime-type>]=])
endif()
configure_file(${GLINTRA_DESKTOP_DIR}/glintra-mime.xml.in
               ${PROJECT_BINARY_DIR}/desktop/glintra.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desktop/glintra.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# --- Desktop entry and AppStream metainfo (which carries the project version).
install(FILES ${GLINTRA_DESKTOP_DIR}/glintra.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${GLINTRA_DESKTOP_DIR}/glintra.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/desktop/${GLINTRA_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desktop/${GLINTRA_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# --- The thumbnailer: file managers make their NFO and DIZ previews with glintra-render.
# GNOME's thumbnail factory runs its Exec line in a sandbox that mounts /usr alone: a
# glintra-render under any other prefix (cmake --install's /usr/local) is not found there, the
# thumbnail fails, and the factory may mark the file as failed for good. So by default the
# file goes in only when the prefix, as the install step sees it, is /usr, as a package's is.
set(GLINTRA_INSTALL_THUMBNAILER AUTO CACHE STRING
    "Install the freedesktop thumbnailer: AUTO (only under the /usr prefix), ON or OFF")
set_property(CACHE GLINTRA_INSTALL_THUMBNAILER PROPERTY STRINGS AUTO ON OFF)
install(CODE "
  set(thumbnailer_wanted \"${GLINTRA_INSTALL_THUMBNAILER}\")
  if(thumbnailer_wanted STREQUAL \"AUTO\")
    if(\"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"/usr\")
      set(thumbnailer_wanted ON)
    else()
      set(thumbnailer_wanted OFF)
      message(STATUS \"Not installing glintra.thumbnailer: GNOME's thumbnailers run with /usr \"
                     \"alone, where glintra-render under \${CMAKE_INSTALL_PREFIX} is not found \"
                     \"(GLINTRA_INSTALL_THUMBNAILER=ON installs it anyway)\")
    endif()
  endif()
  if(thumbnailer_wanted)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/thumbnailers\"
         TYPE FILE FILES \"${GLINTRA_DESKTOP_DIR}/glintra.thumbnailer\")
  endif()")

# --- The manual pages, and the sample NFO so a fresh install has something to open.
install(FILES ${PROJECT_SOURCE_DIR}/resources/man/glintra.1
              ${PROJECT_SOURCE_DIR}/resources/man/glintra-render.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/samples/glintra-sample.nfo
        DESTINATION ${CMAKE_INSTALL_DATADIR}/glintra)
# The licence; a Debian package carries debian/copyright there instead.
option(GLINTRA_INSTALL_LICENSE "Install LICENSE as the documentation's copyright file" ON)
if(GLINTRA_INSTALL_LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DOCDIR}
          RENAME copyright)
endif()
