/*
 * Holds a fixed table of starting rectangles, keyed by control name, and answers lookups in it.
 * The pane layout falls back on these places for controls whose current geometry it was not given,
 * so a changed number here can shift a computed layout too.
 */
#include "core/mainwin/PaneDesign.h"

#include <QHash>

namespace PaneDesign {

QRect geometry(const QString& controlName)
{
    // clang-format off
    static const QHash<QString, QRect> places = {
        {QStringLiteral("BackBoxForMac"), QRect(375, 538, 25, 22)},
        {QStringLiteral("LeftThumbCanvas"), QRect(304, 12, 12, 471)},
        {QStringLiteral("MiddleThumbCanvas"), QRect(318, 259, 448, 8)},
        {QStringLiteral("CategoryTable"), QRect(317, 86, 226, 173)},
        {QStringLiteral("TitleTable"), QRect(546, 86, 226, 174)},
        {QStringLiteral("DetailsTable"), QRect(317, 267, 455, 216)},
        {QStringLiteral("LockCautionCanvas"), QRect(456, 591, 17, 17)},
        {QStringLiteral("theStatus2"), QRect(215, 87, 54, 20)},
        {QStringLiteral("theStatus1"), QRect(152, 87, 60, 20)},
        {QStringLiteral("theStatus0"), QRect(94, 87, 55, 20)},
        {QStringLiteral("BottomBar"), QRect(560, 526, 100, 20)},
        {QStringLiteral("LoadBar"), QRect(672, 526, 100, 20)},
        {QStringLiteral("TopControls"), QRect(317, 6, 463, 54)},
        {QStringLiteral("StaticText3"), QRect(26, 88, 68, 20)},
        {QStringLiteral("StaticText2"), QRect(26, 56, 68, 20)},
        {QStringLiteral("StaticText1"), QRect(26, 8, 68, 20)},
        {QStringLiteral("theTitleDisplay"), QRect(94, 55, 100, 20)},
        {QStringLiteral("theCategoryDisplay"), QRect(94, 6, 100, 20)},
        {QStringLiteral("theCreatedDisplay"), QRect(94, 75, 100, 20)},
        {QStringLiteral("theCreatedLabel"), QRect(26, 75, 68, 20)},
        {QStringLiteral("KnobCanvasAttNotes"), QRect(1234, 138, 53, 8)},
        {QStringLiteral("theFlaggedCanvas"), QRect(284, 8, 12, 12)},
        {QStringLiteral("theEncryptedCanvas"), QRect(260, 8, 9, 12)},
        {QStringLiteral("AttCanvas"), QRect(845, 32, 364, 98)},
        {QStringLiteral("NotesCanvas"), QRect(845, 138, 364, 279)},
        {QStringLiteral("TodoCanvas"), QRect(845, 444, 364, 235)},
        {QStringLiteral("ToDoView"), QRect(1014 - 845, 463 - 444, 125, 20)},
        {QStringLiteral("KnobCanvasToDoElements"), QRect(1001 - 845, 577 - 444, 53, 8)},
        {QStringLiteral("KnobCanvasNotesToDo"), QRect(1250, 431, 53, 6)},
    };
    // clang-format on
    return places.value(controlName);
}

} // namespace PaneDesign
