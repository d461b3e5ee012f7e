# Every optional library of the build, found once here so that every folder sees the result.
include(${CMAKE_CURRENT_LIST_DIR}/optional_dependency.cmake)

kv_optional_dependency(PNG
  DOC "PNG files of the graphics screen (libpng)"
  WITHOUT "the headless front end writes no PNG screen dumps and printout pictures come from cairo alone"
  PACKAGES PNG
  DEBIAN libpng-dev)
kv_optional_dependency(CAIRO
  DOC "PNG and PDF pictures of every printout (cairo)"
  WITHOUT "printouts are kept as the printer's bytes only"
  PKG cairo
  DEBIAN libcairo2-dev)
kv_optional_dependency(PDF_REPORT
  DOC "the evaluation's PDF report, with its fonts (cairo and fontconfig)"
  WITHOUT "the evaluation refuses --pdf with a message"
  PKG cairo fontconfig
  NEEDS CAIRO
  DEBIAN libcairo2-dev libfontconfig-dev)
kv_optional_dependency(NCURSES
  DOC "the terminal front end (ncursesw)"
  WITHOUT "the programs run in a window or headless only"
  PKG ncursesw
  DEBIAN libncurses-dev)
kv_optional_dependency(SDL2
  DOC "the window front end with its sound (SDL2)"
  WITHOUT "the programs run in a terminal or headless only"
  PACKAGES SDL2
  DEBIAN libsdl2-dev)
kv_optional_dependency(CBC
  DOC "the evaluation's best plan refined by COIN-OR CBC"
  WITHOUT "the best plan comes from the search over the rules alone: on some days its bound is a little weaker, so the evaluation states a slightly wider distance to the best possible sum"
  PKG cbc
  DEBIAN coinor-libcbc-dev)
kv_optional_dependency(CLASSROOM
  DOC "the classroom server (Boost.Beast and Asio, nlohmann-json, SQLite, libqrencode, OpenSSL, zlib)"
  WITHOUT "there is no classroom program"
  PACKAGES "Boost 1.74 CONFIG" "nlohmann_json 3" SQLite3 OpenSSL ZLIB
  PKG libqrencode
  DEBIAN libboost-dev nlohmann-json3-dev libsqlite3-dev libssl-dev zlib1g-dev libqrencode-dev)
