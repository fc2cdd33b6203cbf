# The thumbnail plugin of KDE's file managers (kde/): Qt 5 and KDE Frameworks 5 where the program
# is Qt 6, so a CMake project of its own, configured here into the build's kde/ folder with the
# same compiler, flags and prefix, built with the program and installed with it. AUTO builds it
# when KF5's KIO is installed and goes on without it otherwise; the test then says it skipped.
set(GLINTRA_KDE_THUMBNAILER AUTO CACHE STRING
    "Build the KDE thumbnail plugin (needs KF5 KIO): AUTO (when found), ON or OFF")
set_property(CACHE GLINTRA_KDE_THUMBNAILER PROPERTY STRINGS AUTO ON OFF)

set(GLINTRA_KDE_BUILD_DIR ${PROJECT_BINARY_DIR}/kde)
set(GLINTRA_KDE_THUMBNAILER_BUILT OFF)
set(GLINTRA_KDE_THUMBNAILER_MISSING "the KDE thumbnail plugin is not built (GLINTRA_KDE_THUMBNAILER=OFF)")
if(NOT GLINTRA_KDE_THUMBNAILER STREQUAL "OFF")
  set(glintra_kde_required OFF)
  if(GLINTRA_KDE_THUMBNAILER STREQUAL "ON")
    set(glintra_kde_required ON)
  endif()
  set(glintra_kde_args
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}
    -DCMAKE_SHARED_LINKER_FLAGS=${CMAKE_SHARED_LINKER_FLAGS}
    -DCMAKE_MODULE_LINKER_FLAGS=${CMAKE_MODULE_LINKER_FLAGS}
    -DCMAKE_EXE_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}
    -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
    -DCMAKE_INSTALL_PREFIX=${CMAKE_INSTALL_PREFIX}
    -DCMAKE_INSTALL_BINDIR=${CMAKE_INSTALL_BINDIR}
    -DBUILD_TESTING=${BUILD_TESTING}
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=${CMAKE_DISABLE_FIND_PACKAGE_GTest}
    -DGLINTRA_KDE_REQUIRED=${glintra_kde_required})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}/kde -B ${GLINTRA_KDE_BUILD_DIR} ${glintra_kde_args}
    RESULT_VARIABLE glintra_kde_result
    OUTPUT_VARIABLE glintra_kde_output
    ERROR_VARIABLE glintra_kde_output)
  if(NOT glintra_kde_result EQUAL 0)
    message(FATAL_ERROR "Configuring the KDE thumbnail plugin (kde/) failed:\n${glintra_kde_output}")
  endif()
  if(EXISTS ${GLINTRA_KDE_BUILD_DIR}/kf5-missing)
    file(READ ${GLINTRA_KDE_BUILD_DIR}/kf5-missing glintra_kde_missing)
    string(STRIP "${glintra_kde_missing}" glintra_kde_missing)
    set(GLINTRA_KDE_THUMBNAILER_MISSING "the KDE thumbnail plugin is not built: ${glintra_kde_missing}")
    message(STATUS "${GLINTRA_KDE_THUMBNAILER_MISSING}")
  else()
    set(GLINTRA_KDE_THUMBNAILER_BUILT ON)
    message(STATUS "Building the KDE thumbnail plugin in ${GLINTRA_KDE_BUILD_DIR}")
    # Its own build decides what is out of date; a make of its own, outside this one's job
    # server, for a plugin and its test.
    add_custom_target(glintra_kde_thumbnailer ALL
      COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS
              ${CMAKE_COMMAND} --build ${GLINTRA_KDE_BUILD_DIR}
      COMMENT "Building the KDE thumbnail plugin (Qt 5)"
      VERBATIM)
    # Installed with the program, under the prefix and DESTDIR of this install.
    install(CODE "
      execute_process(COMMAND \"${CMAKE_COMMAND}\" --install \"${GLINTRA_KDE_BUILD_DIR}\"
                              --prefix \"\${CMAKE_INSTALL_PREFIX}\"
                      COMMAND_ERROR_IS_FATAL ANY)")
  endif()
endif()
