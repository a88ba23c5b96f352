#pragma once

class QLayout;

// Writes the tree of layout to the debug log, one line per layout and item, indented by
// depth; for finding one's way in a form built by someone else.
void layoutDebug(QLayout *layout, int depth);
