#pragma once

#include <string>
#include <vector>

namespace mhs::test {

// Menu and message strings of a game, in UTF-8, for the tests of reading a file in another
// code page.
inline const std::vector<std::string> RussianSample{
    "Новая игра", "Выход", "Сохранить игру", "Вы нашли %d монет.", "Вы уверены, что хотите выйти?"};
inline const std::vector<std::string> PolishSample{
    "Nowa gra", "Wyjście", "Zapisz grę", "Znalazłeś %d monet.", "Czy na pewno chcesz wyjść?"};
inline const std::vector<std::string> KoreanSample{
    "새 게임", "종료", "게임 저장", "%d 골드를 찾았습니다.", "정말 종료하시겠습니까?"};
inline const std::vector<std::string> FrenchSample{
    "Nouvelle partie", "Quitter", "Êtes-vous sûr de vouloir quitter ?",
    "Vous avez trouvé %d pièces d'or.", "Paramètres"};

} // namespace mhs::test
