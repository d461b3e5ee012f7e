# Writes the one-file evaluation page: the page with its script inline and the module (with its
# WebAssembly inside) as a plain-text script block, which the page runs from a blob: URL, as its
# own script and in its workers. cmake -DPAGE= -DSCRIPT= -DMODULE= -DOUTPUT= -P one_file_page.cmake
file(READ "${PAGE}" page)
file(READ "${SCRIPT}" script)
file(READ "${MODULE}" module)
# Inside a script block, only "</script" ends it and "<!--" changes how it is read; in the
# module's code both can only stand in strings, where the escaped forms mean the same.
foreach(name script module)
  string(REPLACE "</script" "<\\/script" ${name} "${${name}}")
  string(REPLACE "<!--" "<\\!--" ${name} "${${name}}")
endforeach()
set(marker "<script src=\"evaluation_page.js\"></script>")
string(FIND "${page}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${marker}")
endif()
string(REPLACE "${marker}"
               "<script type=\"text/plain\" id=\"kv-module\">${module}</script>\n<script>${script}</script>"
               page "${page}")
file(WRITE "${OUTPUT}" "${page}")
