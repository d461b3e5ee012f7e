# Where `cmake --install` puts the programs and what comes with them: the desktop entry of the
# simulator's window, its icon, the manual pages in English and German, and the documents.
include(GNUInstallDirs)

set(kv_programs simulator printer_setup evaluation)
# The classroom server where its libraries were found, with the simulator's web pages that it
# serves when they were built (scripts/build-web.sh) before the package.
if(TARGET classroom)
  list(APPEND kv_programs classroom)
  set(kv_web ${PROJECT_SOURCE_DIR}/build/web)
  if(EXISTS ${kv_web}/index.html AND EXISTS ${kv_web}/simulator.wasm)
    file(GLOB kv_web_extras ${kv_web}/evaluation_worker.*)
    install(FILES ${kv_web}/index.html ${kv_web}/simulator.js ${kv_web}/simulator.wasm
                  ${kv_web_extras} DESTINATION ${CMAKE_INSTALL_DATADIR}/kalvanor/web)
  else()
    message(STATUS "build/web not built: the classroom is installed without the simulator's pages")
  endif()
endif()
install(TARGETS ${kv_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack strips) also drops the compilers' notes, which nothing reads.
install(CODE "set(kv_objcopy \"${CMAKE_OBJCOPY}\")
  set(kv_installed \"${CMAKE_INSTALL_BINDIR}\")
  set(kv_programs \"${kv_programs}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${kv_programs})
      execute_process(
        COMMAND ${kv_objcopy} --remove-section=.comment
                $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${kv_installed}/${program}
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
]])

set(kv_packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${kv_packaging}/kalvanor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is drawn once, as SVG; the PNG sizes that menus without an SVG renderer need are
# rendered from it.
set(kv_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${kv_packaging}/kalvanor.svg DESTINATION ${kv_icons}/scalable/apps)
find_program(KV_RSVG_CONVERT rsvg-convert)
if(KV_RSVG_CONVERT)
  set(kv_icon_pngs)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/kalvanor.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${KV_RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
              ${kv_packaging}/kalvanor.svg
      DEPENDS ${kv_packaging}/kalvanor.svg
      COMMENT "Rendering the ${size} px icon"
      VERBATIM)
    list(APPEND kv_icon_pngs ${png})
    install(FILES ${png} DESTINATION ${kv_icons}/${size}x${size}/apps)
  endforeach()
  add_custom_target(kv_icons ALL DEPENDS ${kv_icon_pngs})
else()
  message(STATUS "rsvg-convert not found (librsvg2-bin): only the SVG icon is installed")
endif()

# Manual pages are installed compressed, as man finds them; gzip -n keeps no time stamp, so that
# the same page always gives the same file.
set(kv_man_pages)
set(kv_pages simulator.6 printer_setup.6 evaluation.1 de/simulator.6 de/printer_setup.6
             de/evaluation.1)
if(TARGET classroom)
  list(APPEND kv_pages classroom.1 de/classroom.1)
endif()
foreach(page ${kv_pages})
  get_filename_component(name ${page} NAME)
  get_filename_component(language ${page} DIRECTORY)
  string(REGEX REPLACE ".*\\." "" section ${name})
  set(gz ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man/${language}
    COMMAND sh -c "gzip -9n <\"$1\" >\"$2\"" sh ${PROJECT_SOURCE_DIR}/docs/man/${page} ${gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page}
    VERBATIM)
  list(APPEND kv_man_pages ${gz})
  if(language)
    set(language ${language}/)
  endif()
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}man${section})
endforeach()
add_custom_target(kv_man_pages ALL DEPENDS ${kv_man_pages})

# The README, the guides beside it, the licences (the fonts' among them) and the release notes.
file(GLOB kv_guides ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${kv_guides} ${kv_packaging}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(kv_changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${kv_changelog}
  COMMAND sh -c "gzip -9n <\"$1\" >\"$2\"" sh ${kv_packaging}/changelog ${kv_changelog}
  DEPENDS ${kv_packaging}/changelog
  VERBATIM)
add_custom_target(kv_changelog ALL DEPENDS ${kv_changelog})
install(FILES ${kv_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# lintian's findings that do not hold for these programs, each with its reason.
install(FILES ${kv_packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME kalvanor)

# The pupils' sheet as a PDF to print, where pandoc and groff with its PDF device are installed
# (packages pandoc and groff): pandoc writes it for groff's ms macros with narrower margins, and
# groff sets it on A4.
find_program(KV_PANDOC pandoc)
find_program(KV_GROFF groff)
set(kv_groff_pdf FALSE)
if(KV_GROFF)
  execute_process(COMMAND ${KV_GROFF} -Tpdf INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET
                  RESULT_VARIABLE kv_groff_result)
  if(kv_groff_result EQUAL 0)
    set(kv_groff_pdf TRUE)
  endif()
endif()
if(KV_PANDOC AND kv_groff_pdf)
  set(kv_sheet ${PROJECT_BINARY_DIR}/docs/schueler.pdf)
  set(kv_sheet_ms ${PROJECT_BINARY_DIR}/docs/schueler.ms)
  add_custom_command(
    OUTPUT ${kv_sheet}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/docs
    COMMAND ${KV_PANDOC} -s -t ms --shift-heading-level-by=-1
            "-Mtitle-meta=KALVANOR - Blatt für Schülerinnen und Schüler"
            ${PROJECT_SOURCE_DIR}/docs/schueler.md -o ${kv_sheet_ms}.raw
    COMMAND sh -c "sed -e 's/^.nr LL .*/.nr LL 6.6i/' -e 's/^.nr PO .*/.nr PO 0.85i/' \
                   -e 's/^.nr HM .*/.nr HM 0.7i/' -e 's/^.nr FM .*/.nr FM 0.8i/' \"$1\" >\"$2\""
            sh ${kv_sheet_ms}.raw ${kv_sheet_ms}
    COMMAND sh -c "\"$1\" -k -t -ms -Tpdf -dpaper=a4 -P-pa4 -Wbreak \"$2\" >\"$3\""
            sh ${KV_GROFF} ${kv_sheet_ms} ${kv_sheet}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/schueler.md
    COMMENT "Setting the pupils' sheet as PDF"
    VERBATIM)
  add_custom_target(kv_pupil_sheet ALL DEPENDS ${kv_sheet})
  install(FILES ${kv_sheet} DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  message(STATUS "pandoc or groff's PDF device not found: the pupils' sheet is installed as "
                 "Markdown only")
endif()
