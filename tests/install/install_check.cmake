# Installs BUILD_DIR into a fresh prefix under WORK_DIR and checks the tree, its metadata, and a
# short game of the installed binary run from another folder.
set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/elsewhere")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

# Exactly these files, and the asset folder as the build assembled it.
set(id com.wendrip.sudoku)
set(expected
    bin/wendrip bin/wendrip-grid bin/wendrip-gridgen
    share/applications/${id}.desktop
    share/metainfo/${id}.metainfo.xml
    share/icons/hicolor/scalable/apps/${id}.svg
    share/man/man6/wendrip.6.gz share/man/man1/wendrip-grid.1.gz share/man/man1/wendrip-gridgen.1.gz
    share/doc/wendrip/copyright share/doc/wendrip/changelog.gz)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
endforeach()
file(GLOB_RECURSE assets RELATIVE "${ASSET_DIR}" "${ASSET_DIR}/*")
list(LENGTH assets asset_count)
if(asset_count LESS 100)
  message(FATAL_ERROR "the build's asset folder ${ASSET_DIR} holds only ${asset_count} files")
endif()
foreach(a ${assets})
  list(APPEND expected share/wendrip/${a})
endforeach()
file(GLOB_RECURSE installed RELATIVE "${prefix}" "${prefix}/*")
list(SORT expected)
list(SORT installed)
if(NOT installed STREQUAL expected)
  set(extra ${installed})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  message(FATAL_ERROR "the installed tree differs: extra [${extra}] missing [${missing}]")
endif()
# The tools run from the prefix and answer with their usage.
foreach(tool wendrip-grid wendrip-gridgen)
  execute_process(COMMAND "${prefix}/bin/${tool}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT out MATCHES "usage: ${tool}")
    message(FATAL_ERROR "bin/${tool} did not run (status ${rc}): ${out}")
  endif()
endforeach()

execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${prefix}/share/applications/${id}.desktop"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${prefix}/share/metainfo/${id}.metainfo.xml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${out}")
endif()

# The installed game, from a folder that is neither the prefix nor the build: it finds its assets
# from its own place, shows the title and opens a grid by the road a player takes.
file(WRITE "${WORK_DIR}/play.txt"
     "until scene IntroScene 600\n"
     "press ButtonPlay\n"
     "until scene LevelPicker 120\n"
     "wait 1\n"
     "press BoutonNiveau0\n"
     "until scene GridPicker 120\n"
     "press BoutonGrille1\n"
     "until playing 900\n"
     "scene\n")
execute_process(COMMAND "${prefix}/bin/wendrip" --headless --data-dir "${WORK_DIR}/data" --script "${WORK_DIR}/play.txt"
                WORKING_DIRECTORY "${WORK_DIR}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"scene\":\"MainScene\"")
  message(FATAL_ERROR "the installed game did not play (status ${rc}):\n${out}\n${err}")
endif()
if(NOT EXISTS "${WORK_DIR}/data/prefs.json")
  message(FATAL_ERROR "the installed game kept no preferences in its data folder")
endif()
file(GLOB stray RELATIVE "${WORK_DIR}/elsewhere" "${WORK_DIR}/elsewhere/*")
if(stray)
  message(FATAL_ERROR "the installed game wrote into its working folder: ${stray}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
