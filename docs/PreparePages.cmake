# Copies the Markdown pages for Doxygen (PAGES: "|"-separated files, OUT: a
# folder). The pages are written for a plain Markdown reader, which makes an
# anchor of every heading; Doxygen makes none, so every heading gets an
# explicit one, named after its page to stay unique in the reference, and the
# links to headings (within the page or into another page) follow.
string(REPLACE "|" ";" pages "${PAGES}")
file(MAKE_DIRECTORY ${OUT})

foreach(page ${pages})
  get_filename_component(base ${page} NAME_WE)
  file(READ ${page} text)
  # Doxygen reads "&name;" as an entity even in a code span, and takes a
  # table that opens a nested list item after a blank line for a broken item.
  string(REPLACE "`&name;`" "`&amp;name;`" text "${text}")
  string(REPLACE ":\n\n    | " ":\n    | " text "${text}")

  # Headings outside the code blocks (a "# " line in a shell block is none).
  string(REGEX REPLACE "```[^`]*```" "" prose "${text}")
  string(REGEX MATCHALL "\n#+ [^\n]*" headings "${prose}")
  foreach(heading IN LISTS headings)
    string(REGEX REPLACE "^\n#+ " "" title "${heading}")
    # The anchor a Markdown reader makes of the heading's text.
    string(TOLOWER "${title}" slug)
    string(REGEX REPLACE "[^a-z0-9 _-]" "" slug "${slug}")
    string(REPLACE " " "-" slug "${slug}")
    string(REPLACE "${heading}\n" "${heading} {#${base}-${slug}}\n" text "${text}")
  endforeach()

  # Links to a heading of another page, then to one of this page.
  string(REGEX REPLACE "\\]\\(([a-z-]+)\\.md#([^)]+)\\)" "](@@\\1-\\2)" text "${text}")
  string(REGEX REPLACE "\\]\\(#([^)]+)\\)" "](#${base}-\\1)" text "${text}")
  string(REPLACE "](@@" "](#" text "${text}")

  file(WRITE ${OUT}/${base}.md.new "${text}")
  configure_file(${OUT}/${base}.md.new ${OUT}/${base}.md COPYONLY)
endforeach()
