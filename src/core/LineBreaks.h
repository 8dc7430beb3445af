#pragma once
// Where a line of Japanese may break. Qt breaks such a line between any two
// letters ("ゲー / ム"); a reader expects it between words, and the words of
// a Japanese text are not set apart by blanks.
#include <QString>

// The text with a word joiner (U+2060, drawn as nothing) between two letters
// wherever a line must not break there: inside a run of kanji, of katakana
// or of Latin letters and digits beside them, and from a word into the kana
// that end it ("記録されています", "トップ10"). A line may still break
// after a stop or a blank, and where a word begins after the kana that end
// the one before ("新しい / ゲームを / 作ってきました"), never inside a word
// of the dictionary of Japanese words ("お知らせ") nor after an honorific
// "ご" or "お" ("ご支援"); a long run of kana may go on on the next line
// after a particle ("ご支援を / いただけると / うれしいです"). A text without
// kana (Chinese, Korean, every other language) comes back as it is, and
// joining a joined text changes nothing.
QString KeepWordsWhole(const QString& text);
// The text without the joiners KeepWordsWhole put in.
QString WithoutJoiners(const QString& text);
