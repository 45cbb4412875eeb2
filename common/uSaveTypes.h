// The picture types a program's save dialog offers, the file name a save gets for what
// the user typed, and the question asked when that name is not the one typed. The
// editor's 선택사진 저장 offers all of them; the story page saves as the first two.
#pragma once

#include <QString>

namespace zant {

// The types in the order the dialog lists them, numbered from 1 as the dialog's filters.
enum class TSaveType { Jpeg = 1, Bmp, Tiff, Pcx, Png, WBmp, Pdf };

// The type of a filter number from 1; a number out of range counts as Jpeg.
TSaveType SaveTypeOfIndex(int index);
// "Jpeg 파일 (*.jpg *.JPG)" for Jpeg.
QString SaveTypeFilterText(TSaveType type);
// Every type's filter text, ";;" between them.
QString SaveTypesDialogFilter();
// The type of a filter text; Jpeg for one not known.
TSaveType SaveTypeOfFilter(const QString& filterText);
// The file name a save gets for the typed name and the chosen type, and the format
// extension in ext. An extension the chosen type is known by, in any letter case, is
// kept (a.jpeg for Jpeg, a.TIFF for Tiff); otherwise ext is added.
QString SaveFileNameFor(const QString& typed, TSaveType type, QString& ext);
// True when typed ends in the extension of another picture type than the chosen one
// (a.png with Jpeg chosen, or a.gif): the file is written in the chosen type under a
// name the user did not type, so the user is told the name first.
bool NamesAnotherType(const QString& typed, TSaveType type);
// "고른 형식은 Jpeg 파일입니다. 다음 이름으로 저장할까요?" and the name the file will get.
QString AnotherTypeQuestion(TSaveType type, const QString& fileName);

}  // namespace zant
