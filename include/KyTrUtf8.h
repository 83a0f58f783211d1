#pragma once

#include <QString>
#include <QtGlobal>

/// \file KyTrUtf8.h
/// The static trUtf8 that Qt 5's Q_OBJECT declares and Qt 6's does not.

/// \def VELMORAQT_TRUTF8
/// Placed in the public part of a Q_OBJECT class of the library, after
/// Q_OBJECT: on Qt 6 it declares the class's static trUtf8, which translates
/// as the class's tr does, in the class's own context, so that code written
/// for Qt 5 keeps compiling. On Qt 5, where Q_OBJECT declares trUtf8 already,
/// it declares nothing.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#define VELMORAQT_TRUTF8                                                                                               \
    static QString trUtf8(const char* sourceText, const char* disambiguation = nullptr, int n = -1)                    \
    {                                                                                                                  \
        return tr(sourceText, disambiguation, n);                                                                      \
    }
#else
#define VELMORAQT_TRUTF8
#endif
