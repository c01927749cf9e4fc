#include "messages.h"

namespace zifra::core {

// Each entry holds the Shift_JIS bytes first and the same text in UTF-8
// second; the UTF-8 column is also the readable form of the first.
#ifdef ZIFRA_UTF8_TEXTS
#define TEXT(shift_jis, utf8) utf8
#else
#define TEXT(shift_jis, utf8) shift_jis
#endif

namespace text {
// clang-format off
const char* const usage_title       = TEXT("%d\x8ds%d\x97\xf1\x94\xd5\x83i\x83\x93\x83o\x81[\x83v\x83\x8c\x81[\x83X\x89\xf0\x96@  ",
                                           "%d行%d列盤ナンバープレース解法  ");
const char* const usage_attribution = TEXT("zifra solver\n\n",
                                           "zifra solver\n\n");
const char* const usage_synopsis    = TEXT("\x8eg\x97p\x95\xfb\x96@ : zifra?? \x96\xe2\x91\xe8\x83t\x83@\x83" "C\x83\x8b\n",
                                           "使用方法 : zifra?? 問題ファイル\n");
const char* const usage_option      = TEXT("    option /U : \x90\xae\x8c`\x8fo\x97\xcd\x82\xb5\x82\xc8\x82\xa2\n",
                                           "    option /U : 整形出力しない\n");
const char* const file_not_found    = TEXT("\x83t\x83@\x83" "C\x83\x8b %s \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
                                           "ファイル %s が見つかりません\n");
const char* const input_ends        = TEXT("\x83t\x83@\x83" "C\x83\x8b\x82\xaa %d \x8ds\x82\xc5\x8fI\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\n",
                                           "ファイルが %d 行で終わっています\n");
const char* const data_ends         = TEXT("(%d,%d) \x82\xc5\x83" "f\x81[\x83^\x82\xaa\x8fI\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\n",
                                           "(%d,%d) でデータが終わっています\n");
const char* const out_of_range      = TEXT("(%d,%d) \x82\xcc\x90\x94\x8e\x9a\x82\xcd\x94\xcd\x88\xcd\x8aO\x82\xc5\x82\xb7\n",
                                           "(%d,%d) の数字は範囲外です\n");
const char* const clashing_given    = TEXT("(%d,%d) \x82\xcc\x90\x94\x8e\x9a %d \x82\xaa\x82\xa8\x82\xa9\x82\xb5\x82\xa2\n\n",
                                           "(%d,%d) の数字 %d がおかしい\n\n");
const char* const no_empty_cell     = TEXT("\x8b\xf3\x82\xa2\x82\xc4\x82\xa2\x82\xe9\x83}\x83X\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n",
                                           "空いているマスがありません\n");
const char* const determined_banner = TEXT("    ***** \x8am\x92\xe8\x82\xb5\x82\xdc\x82\xb5\x82\xbd *****\n\n",
                                           "    ***** 確定しました *****\n\n");
const char* const search_banner     = TEXT("    ***** \x92T\x8d\xf5\x92\x86\x82\xc5\x82\xb7 ***** \n\n",
                                           "    ***** 探索中です ***** \n\n");
const char* const solution_count    = TEXT("%lld \x8c\xc2\x82\xcc\x89\xf0\x82\xf0\x8c\xa9\x82\xc2\x82\xaf\x82\xdc\x82\xb5\x82\xbd\n",
                                           "%lld 個の解を見つけました\n");
const char* const output_failed     = TEXT("\x8fo\x97\xcd\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\n",
                                           "出力に失敗しました\n");
// clang-format on
}  // namespace text

}  // namespace zifra::core
