#pragma once

// The captions in these tables are translated where they are shown; the mark lets lupdate find them
// where they stand. Where Qt is not included, the mark is the text itself, as Qt defines it.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
