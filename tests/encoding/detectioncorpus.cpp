/*
 * Makes sample texts for the detector tests: strings in the style of a game's menus, messages and
 * dialogues, stored as the bytes of one code page. A language's word lists and a seeded generator
 * give a UTF-8 text, which is encoded, decoded again and kept only if it comes back unchanged.
 * Each accepted string is stored twice, as bytes and as the text those bytes decode to, under the
 * same index. The language table decides which languages a code page is tried with, and each name
 * in it must also be a key of the vocabulary table. The remaining helpers join a sample into one
 * block of data and tell which strings hold a letter outside ASCII.
 */
#include "detectioncorpus.h"

#include "stringcodec.h"
#include "utf8.h"

#include <unicode/uchar.h>

#include <cstring>
#include <map>
#include <stdexcept>

namespace mhs {

namespace {

// One language's material for makeString. Both lists must hold at least one entry, because their
// sizes are passed to Random::below, which divides by them. The pointers refer to string literals,
// so they stay valid for the whole run.
struct Vocabulary
{
    // Also chooses the full stop that ends a message: "." when true, "。" when false.
    bool spaces;                    // words apart by blanks (not in Japanese and Chinese)
    std::vector<const char *> menu; // menu items
    std::vector<const char *> words;
};

// Words as a game's menus, messages and dialogues use them.
const std::map<std::string, Vocabulary> &vocabularies()
{
    // Built once, on the first call, and kept until the program ends, so detectionSample can hold
    // a reference into it. The keys are the names corpusLanguages returns; a language added there
    // without an entry here makes the lookup throw. An entry listed twice, as "où" is in French,
    // is drawn twice as often.
    static const std::map<std::string, Vocabulary> v{
        {"fr",
         {true,
          {"Nouvelle partie", "Charger", "Quitter", "Options", "Écran", "Carte du monde",
           "Équipement", "Compétences", "Sauvegarder la partie", "Crédits"},
          {"le",     "la",      "les",        "de",        "un",     "une",  "et",
           "épée",   "château", "forêt",      "chevalier", "trésor", "où",   "été",
           "déjà",   "très",    "après",      "fenêtre",   "être",   "ça",   "voilà",
           "pièces", "d'or",    "guérisseur", "à",         "prêt",   "reçu", "héros",
           "armée",  "rivière", "tué",        "où",        "sûr",    "noël", "bientôt"}}},
        {"de",
         {true,
          {"Neues Spiel", "Laden", "Beenden", "Einstellungen", "Schwierigkeit", "Zurück", "Größe",
           "Fähigkeiten", "Spiel speichern", "Übersicht"},
          {"der",     "die",    "das",     "und",     "nicht",     "für",      "über",
           "können",  "müssen", "Schwert", "Rüstung", "Schlüssel", "Tür",      "König",
           "Königin", "größer", "schön",   "hören",   "Stärke",    "Gefährte", "Zauber",
           "Gold",    "Münzen", "Straße",  "grün",    "Bär",       "Kräfte",   "ist",
           "du",      "hast",   "Höhle",   "zurück",  "weiß"}}},
        {"es",
         {true,
          {"Nueva partida", "Cargar", "Salir", "Opciones", "Configuración", "Misión", "Diálogo",
           "Guardar partida", "Créditos", "Inventario"},
          {"el",      "la",     "de",     "que",      "y",       "en",   "espada", "canción",
           "niño",    "señor",  "mañana", "allí",     "también", "está", "aquí",   "ciudad",
           "corazón", "dragón", "¿Dónde", "¡Cuidado", "monedas", "oro",  "camino", "montaña",
           "después", "jamás",  "fácil",  "difícil",  "tú",      "él",   "bien"}}},
        {"it",
         {true,
          {"Nuova partita", "Carica", "Esci", "Opzioni", "Difficoltà", "Abilità", "Città",
           "Salva partita", "Riconoscimenti", "Inventario"},
          {"il",       "la",        "di",     "che", "e",      "è",      "un",    "spada",
           "città",    "perché",    "più",    "può", "già",    "così",   "però",  "libertà",
           "castello", "cavaliere", "monete", "oro", "virtù",  "verità", "mondo", "andrò",
           "farò",     "lì",        "là",     "giù", "tesoro", "bosco"}}},
        {"pt",
         {true,
          {"Novo jogo", "Carregar", "Sair", "Opções", "Configurações", "Missão", "Poções",
           "Salvar jogo", "Créditos", "Inventário"},
          {"o",      "a",      "de",     "que",  "e",         "não",     "espada",  "coração",
           "irmão",  "também", "está",   "você", "será",      "até",     "poção",   "canção",
           "dragão", "ouro",   "moedas", "lá",   "aí",        "caminho", "pública", "três",
           "mãe",    "nós",    "é",      "avô",  "português", "ação"}}},
        {"nl",
         {true,
          {"Nieuw spel", "Laden", "Afsluiten", "Opties", "Moeilijkheid", "Opslaan", "Vaardigheden",
           "Kaart"},
          {"de",      "het",    "een",        "en",    "niet", "zwaard", "ridder",
           "kasteel", "geld",   "goud",       "café",  "één",  "twee",   "ideeën",
           "geërfd",  "reünie", "financiële", "zeeën", "hé",   "kies",   "beïnvloed",
           "je",      "hebt",   "gevonden",   "schat"}}},
        {"da",
         {true,
          {"Nyt spil", "Indlæs", "Afslut", "Indstillinger", "Sværhedsgrad", "Gem spil",
           "Færdigheder", "Kort"},
          {"og",   "på",     "til",  "er",   "ikke",   "sværd", "ridder", "slot", "guld",  "mønter",
           "købe", "søster", "brød", "øjne", "får",    "går",   "være",   "også", "kæmpe", "dør",
           "hær",  "skat",   "du",   "har",  "fundet", "hjælp", "søg",    "åben"}}},
        {"nb",
         {true,
          {"Nytt spill", "Last inn", "Avslutt", "Innstillinger", "Vanskelighetsgrad", "Lagre spill",
           "Ferdigheter", "Kart"},
          {"og",     "på",     "til",    "er",     "ikke", "sverd", "ridder", "slott",
           "gull",   "mynter", "kjøpe",  "søster", "brød", "øyne",  "får",    "går",
           "være",   "også",   "kjempe", "dør",    "hær",  "skatt", "du",     "har",
           "funnet", "hjelp",  "søk",    "åpen",   "før"}}},
        {"sv",
         {true,
          {"Nytt spel", "Ladda", "Avsluta", "Inställningar", "Svårighetsgrad", "Spara spel",
           "Färdigheter", "Karta"},
          {"och",  "på",     "till", "är",   "inte",   "svärd", "riddare", "slott", "guld",  "mynt",
           "köpa", "syster", "bröd", "ögon", "får",    "går",   "vara",    "också", "kämpa", "dörr",
           "här",  "skatt",  "du",   "har",  "hittat", "hjälp", "sök",     "öppen", "själv"}}},
        {"pl",
         {true,
          {"Nowa gra", "Wczytaj", "Wyjście", "Opcje", "Poziom trudności", "Zapisz grę",
           "Umiejętności", "Mapa świata", "Wyposażenie"},
          {"i",      "w",        "nie",     "się",         "że",       "miecz",   "rycerz",
           "zamek",  "złoto",    "monet",   "księżniczka", "żołnierz", "właśnie", "jeszcze",
           "będzie", "można",    "ścieżka", "źródło",      "gęś",      "łuk",     "już",
           "pójdę",  "dziękuję", "proszę",  "zdrowie",     "mieć",     "wróg",    "ręka",
           "Łódź",   "Świat",    "Żółw",    "Ćma",         "Źle",      "Ąąą"}}},
        {"cs",
         {true,
          {"Nová hra", "Načíst", "Konec", "Nastavení", "Obtížnost", "Uložit hru", "Dovednosti",
           "Mapa světa"},
          {"a",     "se",     "na",     "je",     "že",         "meč",    "rytíř",    "hrad",
           "zlato", "mincí",  "příběh", "člověk", "království", "děkuji", "prosím",   "může",
           "šíp",   "ještě",  "už",     "dveře",  "řeka",       "přítel", "nepřítel", "zdraví",
           "kůň",   "učitel", "Říše",   "Čas",    "Šťastný",    "žádný"}}},
        {"sk",
         {true,
          {"Nová hra", "Načítať", "Koniec", "Nastavenia", "Obtiažnosť", "Uložiť hru", "Schopnosti",
           "Mapa sveta"},
          {"a",     "sa",     "na",     "je",     "že",         "meč",     "rytier",    "hrad",
           "zlato", "mincí",  "príbeh", "človek", "kráľovstvo", "ďakujem", "prosím",    "môže",
           "šíp",   "ešte",   "už",     "dvere",  "rieka",      "priateľ", "nepriateľ", "zdravie",
           "kôň",   "učiteľ", "Ľudia",  "Čas",    "šťastný",    "žiadny"}}},
        {"hu",
         {true,
          {"Új játék", "Betöltés", "Kilépés", "Beállítások", "Nehézség", "Mentés", "Képességek",
           "Térkép"},
          {"a",     "az",     "és",       "nem",   "hogy",   "kard",     "lovag",    "vár",
           "arany", "érme",   "történet", "ember", "király", "köszönöm", "kérem",    "lehet",
           "íj",    "még",    "már",      "ajtó",  "folyó",  "barát",    "ellenség", "egészség",
           "ló",    "tanító", "Ő",        "erős",  "fűszer", "győzelem", "összes",   "öröm"}}},
        {"sl",
         {true,
          {"Nova igra", "Naloži", "Izhod", "Nastavitve", "Težavnost", "Shrani igro", "Spretnosti",
           "Zemljevid"},
          {"in",         "se",      "na",     "je",        "da",        "meč",
           "vitez",      "grad",    "zlato",  "kovancev",  "zgodba",    "človek",
           "kraljestvo", "hvala",   "prosim", "lahko",     "puščica",   "še",
           "že",         "vrata",   "reka",   "prijatelj", "sovražnik", "zdravje",
           "konj",       "učitelj", "Čas",    "žival",     "Življenje", "Šola"}}},
        {"hr",
         {true,
          {"Nova igra", "Učitaj", "Izlaz", "Postavke", "Težina", "Spremi igru", "Vještine",
           "Karta svijeta"},
          {"i",         "se",          "na",       "je",    "da",      "mač",         "vitez",
           "dvorac",    "zlato",       "novčića",  "priča", "čovjek",  "kraljevstvo", "hvala",
           "molim",     "može",        "strijela", "još",   "već",     "vrata",       "rijeka",
           "prijatelj", "neprijatelj", "zdravlje", "konj",  "učitelj", "Đak",         "ćup",
           "Život",     "Šuma",        "đavo",     "Ćao"}}},
        {"ro",
         {true,
          {"Joc nou", "Încarcă", "Ieșire", "Opțiuni", "Dificultate", "Salvează jocul", "Abilități",
           "Hartă"},
          {"și",       "în",      "nu",        "că",   "să",     "sabie",     "cavaler", "castel",
           "aur",      "monede",  "poveste",   "om",   "regat",  "mulțumesc", "vă",      "rog",
           "poate",    "săgeată", "încă",      "deja", "ușă",    "râu",       "prieten", "dușman",
           "sănătate", "cal",     "învățător", "țară", "Ștefan", "Țara"}}},
        {"ru",
         {true,
          {"Новая игра", "Загрузить", "Выход", "Настройки", "Сложность", "Сохранить игру", "Умения",
           "Карта мира", "Снаряжение"},
          {"и",          "в",      "не",       "на",      "что",     "меч",         "рыцарь",
           "замок",      "золото", "монет",    "история", "человек", "королевство", "спасибо",
           "пожалуйста", "можно",  "стрела",   "ещё",     "уже",     "дверь",       "река",
           "друг",       "враг",   "здоровье", "конь",    "учитель", "Эй",          "Юг",
           "Яблоко",     "щит",    "объём",    "съешь",   "шлем",    "жизнь",       "цена"}}},
        {"uk",
         {true,
          {"Нова гра", "Завантажити", "Вихід", "Налаштування", "Складність", "Зберегти гру",
           "Уміння", "Мапа світу"},
          {"і",      "в",      "не",    "на",       "що",     "меч",         "лицар",
           "замок",  "золото", "монет", "історія",  "людина", "королівство", "дякую",
           "будь",   "ласка",  "можна", "стріла",   "ще",     "вже",         "двері",
           "річка",  "друг",   "ворог", "здоров'я", "кінь",   "вчитель",     "Їжак",
           "Європа", "ґанок",  "її",    "щит",      "життя"}}},
        {"bg",
         {true,
          {"Нова игра", "Зареди", "Изход", "Настройки", "Трудност", "Запази играта", "Умения",
           "Карта на света"},
          {"и",       "в",     "не",     "на",      "че",     "меч",      "рицар",
           "замък",   "злато", "монети", "история", "човек",  "кралство", "благодаря",
           "моля",    "може",  "стрела", "още",     "вече",   "врата",    "река",
           "приятел", "враг",  "здраве", "кон",     "учител", "Ще",       "дъжд",
           "ъгъл",    "щит",   "юнак",   "ябълка",  "живот"}}},
        {"sr",
         {true,
          {"Нова игра", "Учитај", "Излаз", "Подешавања", "Тежина", "Сачувај игру", "Вештине",
           "Мапа света"},
          {"и",        "у",          "не",      "на",    "да",     "мач",        "витез",
           "замак",    "злато",      "новчића", "прича", "човек",  "краљевство", "хвала",
           "молим",    "може",       "стрела",  "још",   "већ",    "врата",      "река",
           "пријатељ", "непријатељ", "здравље", "коњ",   "учитељ", "Ђак",        "ћерка",
           "Џеп",      "љубав",      "њива",    "живот"}}},
        {"el",
         {true,
          {"Νέο παιχνίδι", "Φόρτωση", "Έξοδος", "Ρυθμίσεις", "Δυσκολία", "Αποθήκευση", "Ικανότητες",
           "Χάρτης"},
          {"και",      "το",        "η",        "ο",         "να",      "σπαθί",
           "ιππότης",  "κάστρο",    "χρυσός",   "νομίσματα", "ιστορία", "άνθρωπος",
           "βασίλειο", "ευχαριστώ", "παρακαλώ", "μπορεί",    "βέλος",   "ακόμα",
           "ήδη",      "πόρτα",     "ποτάμι",   "φίλος",     "εχθρός",  "υγεία",
           "άλογο",    "δάσκαλος",  "Ψυχή",     "ωραία",     "ζωή",     "θησαυρός"}}},
        {"tr",
         {true,
          {"Yeni oyun", "Yükle", "Çıkış", "Ayarlar", "Zorluk", "Oyunu kaydet", "Yetenekler",
           "Dünya haritası"},
          {"ve",      "bir",      "bu",     "değil",  "için",     "kılıç",    "şövalye",
           "kale",    "altın",    "sikke",  "hikâye", "insan",    "krallık",  "teşekkürler",
           "lütfen",  "olabilir", "ok",     "daha",   "şimdi",    "kapı",     "nehir",
           "arkadaş", "düşman",   "sağlık", "at",     "öğretmen", "İstanbul", "Şehir",
           "Ğ",       "güç",      "ışık",   "göl"}}},
        {"lt",
         {true,
          {"Naujas žaidimas", "Įkelti", "Išeiti", "Nustatymai", "Sunkumas", "Išsaugoti", "Įgūdžiai",
           "Žemėlapis"},
          {"ir",      "į",       "ne",       "kad",      "yra",       "kardas",    "riteris",
           "pilis",   "auksas",  "monetų",   "istorija", "žmogus",    "karalystė", "ačiū",
           "prašau",  "galima",  "strėlė",   "dar",      "jau",       "durys",     "upė",
           "draugas", "priešas", "sveikata", "žirgas",   "mokytojas", "Šalis",     "Ūkis",
           "ąžuolas", "ėjau",    "tų"}}},
        {"lv",
         {true,
          {"Jauna spēle", "Ielādēt", "Iziet", "Iestatījumi", "Grūtība", "Saglabāt", "Prasmes",
           "Pasaules karte"},
          {"un",     "uz",          "ne",       "ka",     "ir",        "zobens",    "bruņinieks",
           "pils",   "zelts",       "monētas",  "stāsts", "cilvēks",   "karaliste", "paldies",
           "lūdzu",  "var",         "bulta",    "vēl",    "jau",       "durvis",    "upe",
           "draugs", "ienaidnieks", "veselība", "zirgs",  "skolotājs", "Ģimene",    "ķēniņš",
           "Ļoti",   "ņemt",        "šodien",   "žēl"}}},
        {"et",
         {true,
          {"Uus mäng", "Laadi", "Välju", "Seaded", "Raskusaste", "Salvesta mäng", "Oskused",
           "Maailmakaart"},
          {"ja",     "on",      "ei",   "et",      "see",        "mõõk",  "rüütel",   "loss",
           "kuld",   "münti",   "lugu", "inimene", "kuningriik", "aitäh", "palun",    "võib",
           "nool",   "veel",    "juba", "uks",     "jõgi",       "sõber", "vaenlane", "tervis",
           "hobune", "õpetaja", "Öö",   "Ääres",   "šokolaad",   "žürii", "üks",      "käsi"}}},
        {"ja",
         {false,
          {"ニューゲーム", "ロード", "終了", "設定", "難易度", "セーブ", "スキル", "世界地図"},
          {"剣",   "を",         "手に入れた",   "騎士", "城",   "金貨", "枚", "物語", "人",
           "王国", "ありがとう", "お願いします", "矢",   "まだ", "もう", "扉", "川",   "友達",
           "敵",   "体力",       "馬",           "先生", "が",   "は",   "の", "に",   "です",
           "ます", "魔法",       "宝箱",         "村",   "勇者", "仲間"}}},
        {"zh-Hans",
         {false,
          {"新游戏", "载入", "退出", "设置", "难度", "保存游戏", "技能", "世界地图"},
          {"剑", "获得", "骑士", "城堡", "金币", "个",   "故事", "人",   "王国", "谢谢", "请", "箭",
           "还", "已经", "门",   "河",   "朋友", "敌人", "生命", "马",   "老师", "的",   "了", "是",
           "在", "你",   "我",   "魔法", "宝箱", "村庄", "勇者", "同伴", "这里", "没有"}}},
        {"zh-Hant",
         {false,
          {"新遊戲", "載入", "離開", "設定", "難度", "儲存遊戲", "技能", "世界地圖"},
          {"劍", "獲得", "騎士", "城堡", "金幣", "個",   "故事", "人",   "王國", "謝謝", "請", "箭",
           "還", "已經", "門",   "河",   "朋友", "敵人", "生命", "馬",   "老師", "的",   "了", "是",
           "在", "你",   "我",   "魔法", "寶箱", "村莊", "勇者", "同伴", "這裡", "沒有"}}},
        {"ko",
         {true,
          {"새 게임", "불러오기", "종료", "설정", "난이도", "저장하기", "기술", "세계 지도"},
          {"검을",       "얻었다",     "기사",   "성",   "금화", "개",   "이야기", "사람", "왕국",
           "감사합니다", "부탁합니다", "화살",   "아직", "이미", "문",   "강",     "친구", "적",
           "체력",       "말",         "선생님", "에게", "는",   "마법", "보물",   "마을", "용사",
           "동료",       "끝",         "점",     "치료", "에서", "래요"}}},
    };
    return v;
}

// A small linear congruential generator: the same strings on every platform.
class Random
{
public:
    // The product is taken in unsigned int and wraps around there before it is widened to the
    // 64-bit state. Neighbouring seeds thus start far apart, and the added 1 gives seed 0 the
    // state 1 rather than 0.
    explicit Random(unsigned seed) : m_state(seed * 2654435761u + 1) {}
    // Returns a number from 0 to n - 1 and moves the state on by one step, so each call changes
    // what later calls return. n must not be 0, since it is the divisor.
    std::size_t below(std::size_t n)
    {
        // Unsigned overflow is well defined, so the state simply wraps around. Changing either
        // constant changes the strings of every sample, and with them the shares and margins the
        // tests measure.
        m_state = m_state * 6364136223846793005u + 1442695040888963407u;
        // The low bits of such a generator repeat after short periods, so only the top 31 of 64
        // bits are used. From seed 0 the first state is 7806831264735756412; shifted by 33 it is
        // 908834774, and below(3) gives 2.
        return std::size_t((m_state >> 33) % n);
    }

private:
    // The whole state of the generator. A copy would repeat the same draws, which is why
    // makeString takes the generator by reference.
    unsigned long long m_state;
};

// Puts the first code point in upper case and leaves the rest of the bytes as they are, so "épée"
// becomes "Épée". Texts whose first character has no case, such as Japanese ones or "¿Dónde", come
// back unchanged.
std::string capitalised(const std::string &word)
{
    // Receives the number of bytes the first code point takes up; the rest of the word is cut off
    // from there.
    std::size_t length = 0;
    const UChar32 first = codePointAt(word, 0, length);
    // A negative value is no code point, so there is nothing to convert.
    if (first < 0)
        return word;
    // The result is built anew instead of overwriting bytes in place, because the two cases can
    // differ in length: the Turkish "ı" takes two bytes in UTF-8, its capital "I" one. u_toupper
    // follows no locale, so a Turkish "i" becomes "I" as well, not "İ".
    std::string out;
    appendCodePoint(u_toupper(first), out);
    return out + word.substr(length);
}

// Builds one UTF-8 text of one of three kinds, chosen with equal weight. Nothing prevents repeats:
// the menu lists are short, so a sample of thousands holds the same menu items many times. The
// result may contain letters the target code page lacks; detectionSample sorts those out.
std::string makeString(const Vocabulary &vocabulary, Random &random)
{
    // Empty for Japanese and Chinese, whose words then run together as they do in real text.
    const std::string blank = vocabulary.spaces ? " " : "";
    // Joins n randomly drawn words, which may repeat. Both callers pass at least 1, so the text is
    // never empty and capitalised has a first letter to work on.
    const auto words = [&](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) {
            // No blank before the first word, so the text neither starts nor ends with one.
            if (i)
                text += blank;
            text += vocabulary.words[random.below(vocabulary.words.size())];
        }
        return text;
    };
    // Each case returns, so none falls through into the next.
    switch (random.below(3)) {
    case 0: // a menu item
        return vocabulary.menu[random.below(vocabulary.menu.size())];
    case 1: { // a message with placeholders
        // Plain ASCII, as in real game strings: these characters sit among the letters and say
        // little about the code page.
        const char *placeholders[] = {"%s", "%d", "%1", "{0}"};
        // below(4) gives 0 to 3, so one to four words stand before the placeholder and, by the
        // same reckoning, one to five after it.
        std::string text = capitalised(words(1 + random.below(4)));
        // The blanks around the placeholder are added in all languages, also in those that write
        // words without them.
        text += " " + std::string(placeholders[random.below(4)]) + " ";
        // With two words on each side, French may give "Le château %s une épée." and Japanese "剣城
        // %s 金貨村。". The Japanese stop is a character outside ASCII but no letter, which matters to
        // hasNonAsciiLetter.
        return text + words(1 + random.below(5)) + (vocabulary.spaces ? "." : "。");
    }
    default: { // a dialogue line of 1 to 12 words
        // The empty ending leaves some lines without punctuation.
        const char *ends[] = {".", "!", "?", "...", ""};
        return capitalised(words(1 + random.below(12))) + ends[random.below(5)];
    }
    }
}

} // namespace

// Names the languages a code page is tested with. The tests call this for each page in
// CodePageDetector::codePages(), so a page added there needs a row here too.
std::vector<std::string> corpusLanguages(int codePage)
{
    // A language may stand under several pages, as Polish does under 852 and 1250: the same words
    // then appear as different bytes, and the detector has to tell the pages apart.
    static const std::map<int, std::vector<std::string>> languages{
        {437, {"fr", "de", "es", "sv"}},
        {850, {"fr", "de", "es", "it", "pt", "da", "nb", "sv"}},
        {852, {"pl", "cs", "sk", "hu", "sl", "hr"}},
        {865, {"da", "nb"}},
        {866, {"ru", "bg"}},
        {1250, {"pl", "cs", "sk", "hu", "sl", "hr", "ro"}},
        {1251, {"ru", "uk", "bg", "sr"}},
        {1252, {"fr", "de", "es", "it", "pt", "nl", "da", "nb", "sv"}},
        {1253, {"el"}},
        {1254, {"tr"}},
        {1257, {"lt", "lv", "et"}},
        {-1, {"ru"}},
        {932, {"ja"}},
        {936, {"zh-Hans"}},
        {949, {"ko"}},
        {950, {"zh-Hant"}},
        {65001, {"fr", "ru", "ja", "ko"}},
    };
    // Throws std::out_of_range for a page without a row, so a forgotten page fails loudly instead
    // of passing with no samples. The caller gets its own copy of the list.
    return languages.at(codePage);
}

// Draws texts until count of them have survived the trip through the code page and back. The page
// must be able to hold at least some of the language's texts, because rejected ones do not count
// and the loop has no other end.
DetectionSample detectionSample(int codePage, const std::string &language, std::size_t count,
                                unsigned seed)
{
    // Throws std::out_of_range for a language that has no vocabulary.
    const Vocabulary &vocabulary = vocabularies().at(language);
    const StringCodec codec(codePage);
    // Page and language go into the seed so that samples differ between them. For seed 7, page
    // 1251 and "ru" it is 7 + 38781 + 128 = 38916; page -1 wraps around as unsigned, which does no
    // harm. The count is left out, so a sample of 100 strings is the beginning of the one of
    // 2,000.
    Random random(seed + unsigned(codePage * 31) + unsigned(language.size() * 7 + language[0]));
    // The two lists start empty and grow together; entry i of one always belongs to entry i of the
    // other.
    DetectionSample sample{codePage, language, {}, {}};
    // Only accepted strings are counted, so the sample has exactly the requested size even when
    // texts are skipped.
    while (sample.strings.size() < count) {
        const std::string text = makeString(vocabulary, random);
        std::string bytes = codec.encode(text);
        // Decoding again shows whether the page could hold every letter, without asking how the
        // codec treats one it cannot write.
        if (codec.decode(bytes) != text) {
            // Romanian in the one-byte code pages is written with a cedilla.
            std::string cedilla = text;
            // These are the Romanian letters with a comma below and their counterparts with a
            // cedilla. "Ieșire" fails the first check on 1250, becomes "Ieşire" and fits. Texts in
            // which none of them occur are left unchanged here and fail the second check again.
            for (const auto &[comma, withCedilla] :
                 {std::pair{"ș", "ş"}, {"Ș", "Ş"}, {"ț", "ţ"}, {"Ț", "Ţ"}}) {
                // Each pass replaces one letter by another that the search does not match, so the
                // loop ends once none is left. The length is taken in bytes, as these letters take
                // more than one in UTF-8.
                for (std::size_t at; (at = cedilla.find(comma)) != std::string::npos;)
                    cedilla.replace(at, std::strlen(comma), withCedilla);
            }
            // The second attempt must also come back unchanged, now compared with the rewritten
            // text.
            bytes = codec.encode(cedilla);
            // A text the code page cannot hold otherwise is skipped.
            if (codec.decode(bytes) != cedilla)
                continue;
        }
        // Stores what the bytes really say, which for rewritten Romanian is the text with
        // cedillas, not the one first drawn. It has to come before the next line, which moves the
        // bytes away.
        sample.texts.push_back(codec.decode(bytes));
        sample.strings.push_back(std::move(bytes));
    }
    return sample;
}

// Joins the sample into the form detectStringsData is given in the tests: each string followed by
// a zero byte, the last one included. Two strings of 3 and 5 bytes give 10 bytes; an empty sample
// gives empty data.
std::string stringsData(const DetectionSample &sample)
{
    std::string data;
    for (const std::string &s : sample.strings) {
        data += s;
        // Appended as a single character, since a string literal holding only a zero would count
        // as empty and add nothing.
        data += '\0';
    }
    return data;
}

// Tells whether a string gives the detector a letter to judge by; the single-string test skips the
// others. The index must be below the number of strings, as it is not checked.
bool hasNonAsciiLetter(const DetectionSample &sample, std::size_t index)
{
    // Looks at the decoded text, not at the bytes, because what a byte stands for depends on the
    // code page.
    const std::string &text = sample.texts[index];
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += length) {
        const UChar32 c = codePointAt(text, pos, length);
        // Both conditions are needed: "Charger" has letters but only ASCII ones, while "¿" and "。"
        // lie outside ASCII but are no letters. Japanese, Chinese and Korean characters count as
        // letters here.
        if (c >= 0x80 && u_isalpha(c))
            return true;
    }
    return false;
}

} // namespace mhs
