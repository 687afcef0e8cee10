/*
 * Turns a kind of refusal into text and into the exception that carries it. The exception joins
 * the general invalid-image message with a specific reason, prefixed by the file name if there is
 * one, and keeps the kind in refusal_.
 */
#include "skin/bitmap_refusal.h"

namespace skin {

std::string_view RefusalText(BmpRefusal refusal) {
    switch (refusal) {
    case BmpRefusal::Empty: return "the file is empty";
    case BmpRefusal::BadHeader: return "its BMP header is damaged";
    case BmpRefusal::Unsupported: return "its kind of BMP is not supported";
    case BmpRefusal::CutShort: return "it ends inside its BMP header or colour table";
    case BmpRefusal::TooLarge: return "the picture is too large";
    }
    // Covers a value that matches no case.
    return "its BMP header is damaged";
}

namespace {
std::string reasonFor(BmpRefusal refusal, const std::string& file) {
    const std::string text(RefusalText(refusal));
    return file.empty() ? text : file + ": " + text;
}
}  // namespace

InvalidBitmap::InvalidBitmap(BmpRefusal refusal, const std::string& file)
    : SkinError(invalidImage().kind(), invalidImage().what(), reasonFor(refusal, file)), refusal_(refusal) {}

}  // namespace skin
