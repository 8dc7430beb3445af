/*
 * Works out which holidays fall on a given date and supplies the names and pictures for months,
 * zodiac signs, eastern-year animals and holiday groups. The built-in table is flattened into
 * '#'-separated text entries, whose first ten characters hold either a plain date or a rule for a
 * movable one. HolidaysOn has ResolveHolidayDates turn these rules into "DD.MM.0000" fields for
 * the date asked about, compares day and month, and passes the matching entries to
 * ParseHolidayEntry. HolidayHint then makes one line of text from a parsed entry. Both Easters are
 * computed as day-of-year numbers, so the feasts that depend on them are found by adding an
 * offset. The functions share constant tables and keep no changing state.
 */
#include "extras/Calendar.h"

#include <stdexcept>
#include <string>

#include "words/Words.generated.h"

namespace {

// One row of the holiday table; the names in the stored order (Russian
// first). Texts are UTF-8.
struct HolidayRow {
    // Ten characters in one of three forms. "DD.MM.YYYY" is a fixed day, with year 0000 when no
    // anniversary is counted. "pasha." plus p or k plus a three-character offset counts days from
    // an Easter. "****n.w.mm" is the nth weekday w of month mm, with 1 for Sunday, so "****3.2.01"
    // is the third Monday of January. The width must stay ten, because entries are later cut by
    // position.
    const char* Date;
    // Three characters, matched against GroupCodes. "ALL" and "RU-" are not in that list, so rows
    // with these codes get no group name in the hint.
    const char* Group;
    // Nine characters, padded with zeros where the name is shorter, because ParseHolidayEntry
    // takes the picture from a fixed position. Rows may share a picture.
    const char* Picture;
    // The position decides the language when the entry is parsed, so a new row must keep the order
    // of the others. A name must not contain '#', which separates the parts of an entry.
    const char* Names[10];
};

// clang-format off
const HolidayRow Holidays[HolidayCount] = {
    {"01.01.0000", "ALL", "R_NEWYEAR", {"Новый год", "New Year", "Neujahr", "Nouvel An", "Año Nuevo", "新年", "Capodanno", "Nový rok", "元日", "새해 첫날"}},
    {"20.01.0000", "USA", "R_USAFLAG", {"День инаугурации", "Inauguration day", "Tag der Amtseinführung", "Jour de l'investiture", "Día de la investidura", "总统就职日", "Giorno dell'insediamento", "Den inaugurace", "大統領就任式の日", "대통령 취임식 날"}},
    {"25.01.0000", "RUS", "R_RUSZNAN", {"Татьянин день, день российского студенчества", "Tatyana`s day, the day of Russian students", "Tatjanatag, Tag der russischen Studenten", "Fête de Tatiana, journée des étudiants russes", "Día de Tatiana, día de los estudiantes rusos", "塔季扬娜日，俄罗斯大学生节", "Giorno di Tatiana, festa degli studenti russi", "Den Taťány, den ruských studentů", "タチアナの日、ロシアの学生の日", "타티아나의 날, 러시아 대학생의 날"}},
    {"27.01.0000", "RUS", "R_RUSORDN", {"День снятия блокады Ленинграда", "Day of the lifting of the siege of Leningrad", "Tag der Befreiung Leningrads von der Blockade", "Jour de la levée du siège de Léningrad", "Día del levantamiento del sitio de Leningrado", "列宁格勒解围日", "Giorno della fine dell'assedio di Leningrado", "Den prolomení blokády Leningradu", "レニングラード包囲解放の日", "레닌그라드 봉쇄 해제의 날"}},
    {"****3.2.01", "USA", "R_USAFLAG", {"День Мартина Лютера Кинга", "Martin Luther King Day", "Martin-Luther-King-Tag", "Journée de Martin Luther King", "Día de Martin Luther King", "马丁·路德·金纪念日", "Giorno di Martin Luther King", "Den Martina Luthera Kinga", "キング牧師記念日", "마틴 루터 킹의 날"}},
    {"02.02.1943", "RUS", "R_RUSORDN", {"День победы советских войск в Сталинградской битве", "The day of the victory of Soviet forces in the battle of Stalingrad", "Tag des Sieges der sowjetischen Truppen in der Schlacht von Stalingrad", "Jour de la victoire des forces soviétiques à la bataille de Stalingrad", "Día de la victoria de las tropas soviéticas en la batalla de Stalingrado", "斯大林格勒战役苏军胜利日", "Giorno della vittoria delle forze sovietiche nella battaglia di Stalingrado", "Den vítězství sovětských vojsk v bitvě u Stalingradu", "スターリングラード攻防戦ソ連軍勝利の日", "스탈린그라드 전투 소련군 승리의 날"}},
    {"08.02.0000", "RUS", "R_RUSFLAG", {"День российской науки", "The day of Russian Science", "Tag der russischen Wissenschaft", "Journée de la science russe", "Día de la ciencia rusa", "俄罗斯科学日", "Giornata della scienza russa", "Den ruské vědy", "ロシア科学の日", "러시아 과학의 날"}},
    {"14.02.0000", "ALL", "R_LOVE000", {"День святого Валентина", "Valentine`s day", "Valentinstag", "Saint-Valentin", "Día de San Valentín", "情人节", "San Valentino", "Svátek svatého Valentýna", "バレンタインデー", "밸런타인데이"}},
    {"23.02.0000", "RUS", "R_RUSGEOR", {"День защитника Отечества", "Defender of the fatherland day", "Tag des Verteidigers des Vaterlandes", "Jour du défenseur de la patrie", "Día del Defensor de la Patria", "祖国保卫者日", "Giorno del difensore della patria", "Den obránců vlasti", "祖国防衛者の日", "조국 수호자의 날"}},
    {"08.03.0000", "ALL", "R_8MARCH0", {"Международный женский день", "International women`s day", "Internationaler Frauentag", "Journée internationale des femmes", "Día Internacional de la Mujer", "国际妇女节", "Giornata internazionale della donna", "Mezinárodní den žen", "国際女性デー", "세계 여성의 날"}},
    {"17.03.0000", "USA", "R_USAPATR", {"День святого Патрика", "St. Patrick`s day", "Sankt-Patricks-Tag", "Saint-Patrick", "Día de San Patricio", "圣帕特里克节", "Festa di San Patrizio", "Den svatého Patrika", "聖パトリックの祝日", "성 패트릭의 날"}},
    {"01.04.0000", "ALL", "R_1April0", {"День смеха", "April Fool`s day", "Aprilscherztag", "Poisson d'avril", "Día de las bromas de abril", "愚人节", "Pesce d'aprile", "Apríl", "エイプリルフール", "만우절"}},
    {"02.04.0000", "RUS", "R_RUSFLAG", {"День единения народов", "Unity day", "Tag der Einheit", "Jour de l'unité", "Día de la Unidad", "团结日", "Giorno dell'unità", "Den jednoty", "団結の日", "단결의 날"}},
    {"12.04.0000", "RUS", "R_RUSFLAG", {"День космонавтики", "Day of cosmonautics", "Tag der Kosmonautik", "Journée de la cosmonautique", "Día de la Cosmonáutica", "航天日", "Giornata della cosmonautica", "Den kosmonautiky", "宇宙飛行の日", "우주 비행의 날"}},
    {"18.04.1242", "RUS", "R_RUSGEOR", {"День победы русских воинов в Ледовом побоище", "The day of the victory of the Russian army in the battle on the ice", "Tag des Sieges des russischen Heeres in der Schlacht auf dem Eise", "Jour de la victoire de l'armée russe à la bataille des glaces", "Día de la victoria del ejército ruso en la batalla del hielo", "冰湖之战俄军胜利日", "Giorno della vittoria dell'esercito russo nella battaglia del ghiaccio", "Den vítězství ruského vojska v bitvě na ledu", "氷上の戦いロシア軍勝利の日", "빙상 전투 러시아군 승리의 날"}},
    {"01.05.0000", "ALL", "R_1May000", {"Праздник Весны и Труда", "Labor Day", "Tag der Arbeit", "Fête du Travail", "Día del Trabajo", "劳动节", "Festa dei lavoratori", "Svátek práce", "メーデー", "노동절"}},
    {"02.05.0000", "ISP", "R_ISPFLAG", {"День Мадрида", "Day Of Madrid", "Tag von Madrid", "Jour de Madrid", "Día de la Comunidad de Madrid", "马德里日", "Giorno di Madrid", "Den Madridu", "マドリードの日", "마드리드의 날"}},
    {"07.05.0000", "RUS", "R_RUSFLAG", {"День радио", "Radio day", "Tag des Radios", "Journée de la radio", "Día de la Radio", "无线电日", "Giornata della radio", "Den rádia", "ラジオの日", "라디오의 날"}},
    {"08.05.0000", "FRA", "R_FRAFLAG", {"День Победы", "Victory day", "Tag des Sieges", "Fête de la Victoire", "Día de la Victoria", "胜利日", "Giorno della vittoria", "Den vítězství", "戦勝記念日", "승전 기념일"}},
    {"09.05.1945", "RUS", "R_RUSORDN", {"День Победы в Великой Отечественной войне", "Victory day in Great Patriotic war", "Tag des Sieges im Großen Vaterländischen Krieg", "Jour de la victoire dans la Grande Guerre patriotique", "Día de la Victoria en la Gran Guerra Patria", "伟大卫国战争胜利日", "Giorno della vittoria nella Grande guerra patriottica", "Den vítězství ve Velké vlastenecké válce", "大祖国戦争戦勝記念日", "대조국전쟁 승전 기념일"}},
    {"24.05.0000", "RUS", "R_RUSFLAG", {"День славянской письменности и культуры", "The day of Slavonic Literature and culture", "Tag des slawischen Schrifttums und der Kultur", "Journée de l'écriture et de la culture slaves", "Día de la literatura y la cultura eslavas", "斯拉夫文字和文化日", "Giornata della scrittura e della cultura slava", "Den slovanského písemnictví a kultury", "スラブ文字と文化の日", "슬라브 문자와 문화의 날"}},
    {"29.05.0000", "RUS", "R_RUSFLAG", {"День химика", "Chemist`s day", "Tag des Chemikers", "Journée du chimiste", "Día del Químico", "化学家日", "Giornata del chimico", "Den chemiků", "化学者の日", "화학자의 날"}},
    {"01.06.0000", "ALL", "R_BABY000", {"Международный день защиты детей", "International children`s day", "Internationaler Kindertag", "Journée internationale des enfants", "Día Internacional del Niño", "国际儿童节", "Giornata internazionale dei bambini", "Mezinárodní den dětí", "国際子どもの日", "국제 어린이날"}},
    {"12.06.0000", "RUS", "R_RUSFLAG", {"День России", "Russia Day", "Tag Russlands", "Jour de la Russie", "Día de Rusia", "俄罗斯日", "Giorno della Russia", "Den Ruska", "ロシアの日", "러시아의 날"}},
    {"14.06.0000", "USA", "R_USAFLAG", {"День американского флага", "American flag day", "Tag der amerikanischen Flagge", "Jour du drapeau américain", "Día de la bandera estadounidense", "美国国旗日", "Giorno della bandiera americana", "Den americké vlajky", "アメリカ国旗の日", "미국 국기의 날"}},
    {"21.06.0000", "FRA", "R_FRAMUS0", {"День музыки", "Music day", "Fest der Musik", "Fête de la musique", "Día de la Música", "音乐节", "Festa della musica", "Svátek hudby", "音楽の日", "음악의 날"}},
    {"22.06.0000", "RU-", "R_RUSORDN", {"День памяти и скорби", "Day of remembrance and mourning", "Tag der Erinnerung und Trauer", "Jour du souvenir et du deuil", "Día de la memoria y el luto", "纪念与哀悼日", "Giorno della memoria e del lutto", "Den vzpomínky a smutku", "記憶と哀悼の日", "추모와 애도의 날"}},
    {"27.06.0000", "RUS", "R_RUSFLAG", {"День молодёжи", "Youth day", "Tag der Jugend", "Journée de la jeunesse", "Día de la Juventud", "青年节", "Giornata della gioventù", "Den mládeže", "青年の日", "청년의 날"}},
    {"04.07.0000", "USA", "R_USA4JUL", {"День независимости", "Independence day", "Unabhängigkeitstag", "Jour de l'Indépendance", "Día de la Independencia", "独立日", "Giorno dell'indipendenza", "Den nezávislosti", "独立記念日", "독립기념일"}},
    {"08.07.0000", "RUS", "R_RUSFLAG", {"День семьи, любви и верности", "Day of family, love and fidelity", "Tag der Familie, der Liebe und der Treue", "Journée de la famille, de l'amour et de la fidélité", "Día de la familia, el amor y la fidelidad", "家庭、爱情与忠诚日", "Giorno della famiglia, dell'amore e della fedeltà", "Den rodiny, lásky a věrnosti", "家族と愛と貞節の日", "가족과 사랑과 정절의 날"}},
    {"10.07.1709", "RUS", "R_RUSGEOR", {"День победы русской армии в Полтавском сражении", "The day of the victory of the Russian army in the battle of Poltava", "Tag des Sieges der russischen Armee in der Schlacht bei Poltawa", "Jour de la victoire de l'armée russe à la bataille de Poltava", "Día de la victoria del ejército ruso en la batalla de Poltava", "波尔塔瓦战役俄军胜利日", "Giorno della vittoria dell'esercito russo nella battaglia di Poltava", "Den vítězství ruské armády v bitvě u Poltavy", "ポルタヴァの戦いロシア軍勝利の日", "폴타바 전투 러시아군 승리의 날"}},
    {"14.07.0000", "FRA", "R_FRAFLAG", {"День взятия Бастилии", "Bastille Day", "Tag des Sturms auf die Bastille", "Fête nationale du 14 juillet", "Día de la Bastilla", "巴士底日", "Presa della Bastiglia", "Den dobytí Bastily", "フランス革命記念日", "바스티유의 날"}},
    {"18.07.0000", "USA", "R_USAFLAG", {"Национальный день хот-дога", "National hot dog day", "Nationaler Hotdog-Tag", "Journée nationale du hot-dog", "Día nacional del perrito caliente", "全国热狗日", "Giornata nazionale dell'hot dog", "Národní den párku v rohlíku", "ナショナル・ホットドッグ・デー", "전국 핫도그의 날"}},
    {"28.07.0988", "RUS", "R_RUSFLAG", {"День Крещения Руси", "The day of the baptism of RUS`", "Tag der Taufe der Rus", "Jour du baptême de la Rus'", "Día del bautismo de la Rus", "罗斯受洗日", "Giorno del battesimo della Rus'", "Den křtu Rusi", "ルーシの洗礼の日", "루스 세례의 날"}},
    {"16.08.0000", "USA", "R_USAELVI", {"День памяти Элвиса Пресли", "Elvis Presley Memorial Day", "Elvis-Presley-Gedenktag", "Journée du souvenir d'Elvis Presley", "Día en memoria de Elvis Presley", "埃尔维斯·普雷斯利纪念日", "Giorno in memoria di Elvis Presley", "Den památky Elvise Presleyho", "エルヴィス・プレスリー追悼の日", "엘비스 프레슬리 추모의 날"}},
    {"22.08.0000", "RUS", "R_RUSFLAG", {"День Государственного флага России", "The day of the national flag of Russia", "Tag der Staatsflagge Russlands", "Jour du drapeau national de la Russie", "Día de la bandera nacional de Rusia", "俄罗斯国旗日", "Giorno della bandiera nazionale della Russia", "Den státní vlajky Ruska", "ロシア国旗の日", "러시아 국기의 날"}},
    {"23.08.1943", "RUS", "R_RUSORDN", {"День победы советских войск в Курской битве", "The day of the victory of Soviet forces in the battle of Kursk", "Tag des Sieges der sowjetischen Truppen in der Schlacht bei Kursk", "Jour de la victoire des forces soviétiques à la bataille de Koursk", "Día de la victoria de las tropas soviéticas en la batalla de Kursk", "库尔斯克会战苏军胜利日", "Giorno della vittoria delle forze sovietiche nella battaglia di Kursk", "Den vítězství sovětských vojsk v bitvě u Kurska", "クルスクの戦いソ連軍勝利の日", "쿠르스크 전투 소련군 승리의 날"}},
    {"01.09.0000", "RUS", "R_RUSZNAN", {"День знаний", "The day of knowledge", "Tag des Wissens", "Journée du savoir", "Día del Conocimiento", "知识日", "Giornata della conoscenza", "Den vědění", "知識の日", "지식의 날"}},
    {"02.09.0000", "ALL", "R_WAR0000", {"День окончания Второй мировой войны", "Day of the end of World War II", "Tag des Endes des Zweiten Weltkriegs", "Jour de la fin de la Seconde Guerre mondiale", "Día del fin de la Segunda Guerra Mundial", "第二次世界大战结束日", "Giorno della fine della seconda guerra mondiale", "Den konce druhé světové války", "第二次世界大戦終結の日", "제2차 세계대전 종전의 날"}},
    {"08.09.1812", "RUS", "R_RUSGEOR", {"День Бородинского сражения", "Borodino day", "Tag der Schlacht von Borodino", "Jour de la bataille de Borodino", "Día de la batalla de Borodinó", "博罗季诺战役日", "Giorno della battaglia di Borodino", "Den bitvy u Borodina", "ボロジノの戦いの日", "보로디노 전투의 날"}},
    {"13.09.0000", "ALL", "R_ALLPROG", {"День программиста", "Programmer`s day", "Tag des Programmierers", "Journée du programmeur", "Día del Programador", "程序员节", "Giornata del programmatore", "Den programátorů", "プログラマーの日", "프로그래머의 날"}},
    {"21.09.1380", "RUS", "R_RUSGEOR", {"День победы русских полков в Куликовской битве", "The day of the victory of Russian regiments in the battle of Kulikovo", "Tag des Sieges der russischen Regimenter in der Schlacht auf dem Kulikowo-Feld", "Jour de la victoire des régiments russes à la bataille de Koulikovo", "Día de la victoria de los regimientos rusos en la batalla de Kulikovo", "库利科沃战役俄军胜利日", "Giorno della vittoria dei reggimenti russi nella battaglia di Kulikovo", "Den vítězství ruských pluků v bitvě na Kulikově poli", "クリコヴォの戦いロシア軍勝利の日", "쿨리코보 전투 러시아 연대 승리의 날"}},
    {"01.10.0000", "RUS", "R_OLD0000", {"День пожилых людей", "Day of older persons", "Tag der älteren Menschen", "Journée des personnes âgées", "Día de las personas mayores", "老年人日", "Giornata delle persone anziane", "Den seniorů", "高齢者の日", "노인의 날"}},
    {"03.10.0000", "DEU", "R_DEUFLAG", {"День германского единства", "Day of German unity", "Tag der Deutschen Einheit", "Jour de l'unité allemande", "Día de la Unidad Alemana", "德国统一日", "Giorno dell'unità tedesca", "Den německé jednoty", "ドイツ統一の日", "독일 통일의 날"}},
    {"05.10.0000", "RUS", "R_TEACHER", {"День учителя", "Teacher`s day", "Tag des Lehrers", "Journée des enseignants", "Día del Maestro", "教师节", "Giornata degli insegnanti", "Den učitelů", "教師の日", "교사의 날"}},
    {"12.10.0000", "ISP", "R_ISPFLAG", {"Национальный праздник Испании", "National day of Spain", "Nationalfeiertag Spaniens", "Fête nationale de l'Espagne", "Fiesta Nacional de España", "西班牙国庆日", "Festa nazionale della Spagna", "Státní svátek Španělska", "スペインのナショナルデー", "스페인 국경일"}},
    {"21.10.0000", "ENG", "R_ENGFLAG", {"День яблока", "Apple day", "Apfeltag", "Journée de la pomme", "Día de la Manzana", "苹果日", "Giornata della mela", "Den jablek", "りんごの日", "사과의 날"}},
    {"31.10.0000", "ALL", "R_HALLO00", {"Хэллоуин", "Halloween", "Halloween", "Halloween", "Noche de Halloween", "万圣节前夜", "Halloween", "Halloween", "ハロウィン", "핼러윈"}},
    {"05.11.0000", "ENG", "R_ENGFLAG", {"Ночь Гая Фокса, или Ночь костров", "Guy Fawkes night or Night campfires", "Guy-Fawkes-Nacht oder Nacht der Feuer", "Nuit de Guy Fawkes ou nuit des feux de joie", "Noche de Guy Fawkes o noche de las hogueras", "盖伊·福克斯之夜，又称篝火之夜", "Notte di Guy Fawkes o notte dei falò", "Noc Guye Fawkese neboli noc ohňů", "ガイ・フォークス・ナイト、焚き火の夜", "가이 포크스의 밤 또는 모닥불의 밤"}},
    {"11.11.0000", "ALL", "R_WAR0000", {"Окончание Первой мировой войны", "The end of the first world war", "Ende des Ersten Weltkriegs", "Fin de la Première Guerre mondiale", "Fin de la Primera Guerra Mundial", "第一次世界大战结束日", "Fine della prima guerra mondiale", "Konec první světové války", "第一次世界大戦終結の日", "제1차 세계대전 종전일"}},
    {"****4.5.11", "USA", "R_USABLAG", {"День благодарения", "Thanksgiving", "Erntedankfest", "Action de grâce", "Día de Acción de Gracias", "感恩节", "Giorno del Ringraziamento", "Díkůvzdání", "感謝祭", "추수감사절"}},
    {"05.12.1941", "RUS", "R_RUSORDN", {"День начала контрнаступления советских войск под Москвой", "The first day of the Soviet troops counterattack near Moscow", "Tag des Beginns der sowjetischen Gegenoffensive vor Moskau", "Premier jour de la contre-offensive soviétique devant Moscou", "Primer día de la contraofensiva soviética cerca de Moscú", "莫斯科城下苏军反攻首日", "Primo giorno della controffensiva sovietica davanti a Mosca", "První den sovětské protiofenzívy u Moskvy", "モスクワ近郊でのソ連軍反攻開始の日", "모스크바 근교 소련군 반격 개시일"}},
    {"06.12.0000", "ISP", "R_ISPFLAG", {"День Конституции Испании", "Constitution Day in Spain", "Tag der Verfassung in Spanien", "Jour de la Constitution en Espagne", "Día de la Constitución Española", "西班牙宪法日", "Giorno della Costituzione in Spagna", "Den ústavy ve Španělsku", "スペイン憲法記念日", "스페인 제헌절"}},
    {"12.12.0000", "RUS", "R_RUSFLAG", {"День Конституции Российской Федерации", "Constitution Day Of Russia", "Tag der Verfassung Russlands", "Jour de la Constitution de la Russie", "Día de la Constitución de Rusia", "俄罗斯宪法日", "Giorno della Costituzione della Russia", "Den ústavy Ruska", "ロシア憲法記念日", "러시아 제헌절"}},
    {"22.12.0000", "RUS", "R_RUSFLAG", {"День энергетика", "The day of power branch workers", "Tag der Energiewirtschaft", "Journée des travailleurs de l'énergie", "Día de los trabajadores de la energía", "电力工作者日", "Giornata dei lavoratori dell'energia", "Den energetiků", "電力産業従事者の日", "전력 산업 종사자의 날"}},
    {"27.12.0000", "RUS", "R_RUSFLAG", {"День спасателя Российской Федерации", "The rescuer day Russia", "Tag der Retter Russlands", "Journée des sauveteurs de Russie", "Día del socorrista de Rusia", "俄罗斯救援人员日", "Giornata dei soccorritori della Russia", "Den záchranářů Ruska", "ロシア救助隊員の日", "러시아 구조대원의 날"}},
    {"pasha.p000", "PRA", "R_PASHA00", {"Пасха", "Easter", "Ostern", "Pâques", "Pascua", "复活节", "Pasqua", "Velikonoce", "復活祭", "부활절"}},
    {"pasha.p-07", "PRA", "R_PRAKRES", {"Вход Господень в Иерусалим", "The entry into Jerusalem", "Einzug Christi in Jerusalem", "Entrée du Christ à Jérusalem", "Entrada en Jerusalén", "主进圣城节", "Ingresso di Gesù a Gerusalemme", "Vjezd Páně do Jeruzaléma", "主のエルサレム入城", "예루살렘 입성 축일"}},
    {"pasha.p+40", "PRA", "R_PRAKRES", {"Вознесение Господне", "Ascension Of Our Lord", "Christi Himmelfahrt", "Ascension du Seigneur", "Ascensión del Señor", "耶稣升天节", "Ascensione del Signore", "Nanebevstoupení Páně", "主の昇天祭", "주님 승천 축일"}},
    {"pasha.p+50", "PRA", "R_PRAKRES", {"День Святой Троицы", "Trinity Sunday", "Dreifaltigkeitsfest", "Fête de la Sainte Trinité", "Domingo de la Santísima Trinidad", "圣三一主日", "Domenica della Santissima Trinità", "Svatá Trojice", "聖三位一体祭", "삼위일체 축일"}},
    {"07.01.0000", "PRA", "R_ROGDEST", {"Рождество Христово", "Christmas", "Weihnachten", "Noël", "Navidad", "圣诞节", "Natale", "Vánoce", "降誕祭", "성탄절"}},
    {"14.01.0000", "PRA", "R_PRAKRES", {"Обрезание Господне", "Circumcision Of The Lord", "Beschneidung des Herrn", "Circoncision du Seigneur", "Circuncisión del Señor", "主受割礼节", "Circoncisione del Signore", "Obřízka Páně", "主の割礼祭", "주님 할례 축일"}},
    {"19.01.0000", "PRA", "R_PRAKRES", {"Крещение Господне", "Epiphany", "Epiphanias", "Épiphanie", "Epifanía", "主显节", "Epifania", "Zjevení Páně", "神現祭", "주현절"}},
    {"15.02.0000", "PRA", "R_PRAKRES", {"Сретение Господне", "Candlemas", "Mariä Lichtmess", "Chandeleur", "Candelaria", "圣烛节", "Candelora", "Hromnice", "主の迎接祭", "주님 봉헌 축일"}},
    {"07.04.0000", "PRA", "R_PRAKRES", {"Благовещение Пресвятой Богородицы", "Annunciation to the Most Holy Theotokos", "Mariä Verkündigung", "Annonciation à la Très Sainte Mère de Dieu", "Anunciación a la Santísima Madre de Dios", "圣母领报节", "Annunciazione della Santissima Madre di Dio", "Zvěstování přesvaté Bohorodici", "生神女福音祭", "성모 희보 축일"}},
    {"07.07.0000", "PRA", "R_PRAKRES", {"Рождество Иоанна Предтечи", "The Nativity of John the Baptist (Forerunner)", "Geburt Johannes des Täufers (des Vorläufers)", "Nativité de Jean-Baptiste (le Précurseur)", "Natividad de Juan el Bautista (el Precursor)", "施洗约翰（先驱）诞辰节", "Natività di Giovanni Battista (il Precursore)", "Narození Jana Křtitele (Předchůdce)", "前駆授洗イオアン誕生祭", "세례자 요한(선구자) 탄생 축일"}},
    {"12.07.0000", "PRA", "R_PRAKRES", {"День святых первоверховных апостолов Петра и Павла", "Day of the Holy Primate Apostles Peter and Paul", "Tag der heiligen Apostelfürsten Petrus und Paulus", "Fête des saints princes des apôtres Pierre et Paul", "Día de los santos príncipes de los apóstoles Pedro y Pablo", "圣首席宗徒伯多禄和保禄节", "Giorno dei santi principi degli apostoli Pietro e Paolo", "Den svatých prvních apoštolů Petra a Pavla", "聖使徒ペトル・パウェル祭", "성 베드로와 바오로 사도 축일"}},
    {"19.08.0000", "PRA", "R_PRAKRES", {"Преображение Господне", "Transfiguration", "Verklärung des Herrn", "Transfiguration", "Transfiguración", "主显圣容节", "Trasfigurazione", "Proměnění Páně", "主の顕栄祭", "주님 거룩한 변모 축일"}},
    {"28.08.0000", "PRA", "R_PRAKRES", {"Успение Пресвятой Богородицы", "Dormition of the Virgin", "Mariä Entschlafung", "Dormition de la Mère de Dieu", "Dormición de la Virgen", "圣母安息节", "Dormizione della Vergine", "Zesnutí Bohorodice", "生神女就寝祭", "성모 안식 축일"}},
    {"11.09.0000", "PRA", "R_PRAKRES", {"Усекновение главы Иоанна Предтечи", "Beheading of John the Baptist", "Enthauptung Johannes des Täufers", "Décollation de saint Jean-Baptiste", "Degollación de San Juan Bautista", "施洗约翰被斩首纪念日", "Decollazione di San Giovanni Battista", "Stětí Jana Křtitele", "前駆授洗イオアン斬首祭", "세례자 요한 참수 기념일"}},
    {"21.09.0000", "PRA", "R_PRAKRES", {"Рождество Пресвятой Богородицы", "Nativity Of The Virgin", "Mariä Geburt", "Nativité de la Vierge", "Natividad de la Virgen", "圣母诞辰节", "Natività della Vergine", "Narození Bohorodice", "生神女誕生祭", "성모 탄생 축일"}},
    {"27.09.0000", "PRA", "R_PRAKRES", {"Воздвижение Креста Господня", "Exaltation of the Cross of the Lord", "Kreuzerhöhung", "Exaltation de la Sainte Croix", "Exaltación de la Santa Cruz", "举荣圣架节", "Esaltazione della Santa Croce", "Povýšení svatého Kříže", "十字架挙栄祭", "성 십자가 현양 축일"}},
    {"14.10.0000", "PRA", "R_PRAKRES", {"Покров Пресвятой Богородицы", "Protection of the Most Holy Theotokos", "Mariä Schutz und Fürbitte", "Protection de la Très Sainte Mère de Dieu", "Protección de la Santísima Madre de Dios", "圣母帡幪节", "Protezione della Santissima Madre di Dio", "Ochrana přesvaté Bohorodice", "生神女庇護祭", "성모 보호 축일"}},
    {"04.12.0000", "PRA", "R_PRAKRES", {"Введение во храм Пресвятой Богородицы", "Introduction to the temple of the Most Holy Theotokos", "Einführung der Gottesgebärerin in den Tempel", "Entrée au Temple de la Très Sainte Mère de Dieu", "Presentación de la Santísima Madre de Dios en el templo", "圣母进殿节", "Ingresso al tempio della Santissima Madre di Dio", "Uvedení přesvaté Bohorodice do chrámu", "生神女進堂祭", "성모 입당 축일"}},
    {"pasha.k000", "KAT", "R_PASHA00", {"Пасха", "Easter", "Ostern", "Pâques", "Pascua", "复活节", "Pasqua", "Velikonoce", "復活祭", "부활절"}},
    {"02.02.0000", "KAT", "R_KATKRES", {"Сретение Господне", "Candlemas", "Mariä Lichtmess", "Chandeleur", "Candelaria", "圣烛节", "Candelora", "Hromnice", "主の奉献", "주님 봉헌 축일"}},
    {"25.03.0000", "KAT", "R_KATKRES", {"Благовещение Пресвятой Богородицы", "Annunciation to the Most Holy Theotokos", "Verkündigung des Herrn", "Annonciation", "Anunciación del Señor", "预报救主降生节", "Annunciazione del Signore", "Zvěstování Páně", "神のお告げ", "주님 탄생 예고 대축일"}},
    {"06.08.0000", "KAT", "R_KATKRES", {"Преображение Господне", "Transfiguration", "Verklärung des Herrn", "Transfiguration", "Transfiguración del Señor", "耶稣显圣容节", "Trasfigurazione del Signore", "Proměnění Páně", "主の変容", "주님의 거룩한 변모 축일"}},
    {"08.09.0000", "KAT", "R_KATKRES", {"Рождество Пресвятой Девы Марии", "Nativity of the Mother of God", "Mariä Geburt", "Nativité de la Vierge Marie", "Natividad de la Virgen María", "圣母诞辰", "Natività della Beata Vergine Maria", "Narození Panny Marie", "聖マリアの誕生", "복되신 동정 마리아 탄생 축일"}},
    {"01.11.0000", "KAT", "R_KATKRES", {"День всех святых", "All Saints` day", "Allerheiligen", "Toussaint", "Día de Todos los Santos", "诸圣节", "Ognissanti", "Slavnost Všech svatých", "諸聖人の日", "모든 성인 대축일"}},
    {"24.12.0000", "KAT", "R_ROGDEST", {"Сочельник", "Christmas Eve", "Heiligabend", "Veille de Noël", "Nochebuena", "平安夜", "Vigilia di Natale", "Štědrý den", "クリスマス・イブ", "크리스마스이브"}},
    {"25.12.0000", "KAT", "R_ROGDEST", {"Рождество Христово", "Christmas", "Weihnachten", "Noël", "Navidad", "圣诞节", "Natale", "Vánoce", "クリスマス", "성탄절"}},
};
// clang-format on

const Word* const MonthWords[12] = {&W::MonthNames01, &W::MonthNames02, &W::MonthNames03,
                                    &W::MonthNames04, &W::MonthNames05, &W::MonthNames06,
                                    &W::MonthNames07, &W::MonthNames08, &W::MonthNames09,
                                    &W::MonthNames10, &W::MonthNames11, &W::MonthNames12};
// Indexed by the result of ZodiacSign, which counts from the sign beginning in March (0) to the
// one beginning in February (11). The order therefore differs from that of the months.
const Word* const ZodiacWords[12] = {&W::ZodiacNames00, &W::ZodiacNames01, &W::ZodiacNames02,
                                     &W::ZodiacNames03, &W::ZodiacNames04, &W::ZodiacNames05,
                                     &W::ZodiacNames06, &W::ZodiacNames07, &W::ZodiacNames08,
                                     &W::ZodiacNames09, &W::ZodiacNames10, &W::ZodiacNames11};
// Indexed by the result of EasternYearAnimal and parallel to AnimalPictures, so both must keep the
// same order with the Rat at 0.
const Word* const AnimalWords[12] = {
    &W::EasternYearNames00, &W::EasternYearNames01, &W::EasternYearNames02, &W::EasternYearNames03,
    &W::EasternYearNames04, &W::EasternYearNames05, &W::EasternYearNames06, &W::EasternYearNames07,
    &W::EasternYearNames08, &W::EasternYearNames09, &W::EasternYearNames10, &W::EasternYearNames11};
// The group codes that have a word, in the order of the words.
const char* const GroupCodes[8] = {"ENG", "RUS", "DEU", "FRA", "ISP", "USA", "PRA", "KAT"};
// Parallel to GroupCodes: HolidayGroupName finds the code's index there and uses it here. A new
// group needs an entry at the same place in both arrays, and the loop bound of 8 in that function
// has to follow.
const Word* const GroupWords[8] = {
    &W::HolidayGroupNames0, &W::HolidayGroupNames1, &W::HolidayGroupNames2, &W::HolidayGroupNames3,
    &W::HolidayGroupNames4, &W::HolidayGroupNames5, &W::HolidayGroupNames6, &W::HolidayGroupNames7};

// Pictures of the animals by animal (Rat first).
const char* const AnimalPictures[12] = {"R_VOSKRIS", "R_VOSBULL", "R_VOSTIGR", "R_VOSRABB",
                                        "R_VOSDRAG", "R_VOSSNAK", "R_VOSHORS", "R_VOSKOZA",
                                        "R_VOSMONK", "R_VOSPETU", "R_VOSDOG0", "R_VOSPIG0"};

// The name the leap-year rule moves to the 256th day.
const QString ProgrammersDay = QString::fromUtf8("День программиста");

// Remainder in 0..m-1 for a positive m, also when a is negative. The C++ operator keeps the sign
// of the dividend, so -1 % 12 is -1, which would index before the start of a table; here it
// becomes 11.
int Mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

// Looks up a word with the language number checked first: anything outside 0..9 falls back to
// language 0, so callers may pass an unchecked setting.
QString WordIn(const Word& w, int language) {
    return w.In(language >= 0 && language <= 9 ? language : 0);
}

// A number of exactly `text.size()` decimal digits.
bool ReadDigits(const QString& text, int& value) {
    // Empty text is refused before value is touched. When a later character is not a digit, value
    // already holds the part read so far, so callers must look at the result before using it.
    if (text.isEmpty()) return false;
    value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return false;
        // Builds the number from the left: "256" gives 2, 25, 256. The fields cut from entries
        // have at most four digits, well inside the range of an int; longer text is not expected
        // here.
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

// "+40", "-07", "000": a signed offset of up to three characters.
bool ReadOffset(const QString& text, int& value) {
    // This check also protects the look at text[0] below.
    if (text.isEmpty()) return false;
    int sign = 1;
    QString digits = text;
    if (text[0] == u'+' || text[0] == u'-') {
        sign = text[0] == u'-' ? -1 : 1;
        digits = text.mid(1);
    }
    // The sign has been removed, so a lone "+" or "-" arrives here as empty text and is refused.
    // "-07" reads as 7 and becomes -7 below, while "000" gives 0 without any sign.
    if (!ReadDigits(digits, value)) return false;
    value *= sign;
    return true;
}

// Pads both numbers to two digits, so 5 May becomes "05.05.0000". The width matters because
// ReadFixedDate expects the dots at positions 2 and 5. The year is written as 0000, which means
// that a resolved movable feast has no anniversary to show.
QString DateField(int day, int month) {
    return QStringLiteral("%1.%2.0000").arg(day, 2, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
}

// A day of the year as "DD.MM.0000"; false when it lies outside the year.
bool DayOfYearField(int dayOfYear, int leap, QString& field) {
    // The results go into locals first, and field is written only after the conversion succeeded.
    // A caller whose day number lies outside the year still holds its own text.
    int day = 0, month = 0;
    if (!DayOfYearToDate(dayOfYear, leap, day, month)) return false;
    field = DateField(day, month);
    return true;
}

// Weekday 1 Sunday .. 7 Saturday.
int SundayFirstWeekday(const QDate& date) {
    // Qt counts Monday as 1 up to Sunday as 7, while the table counts from Sunday. Sunday gives 7
    // % 7 + 1 = 1, Monday 1 + 1 = 2 and Saturday 6 + 1 = 7.
    return date.dayOfWeek() % 7 + 1;
}

// True for the last seven days of the month, in which each weekday occurs exactly once. In a month
// of 30 days these are the 24th to the 30th.
bool InLastWeekOfMonth(const QDate& date) {
    return date.day() > date.daysInMonth() - 7;
}

// Day and month of a fixed (or resolved) date field; false when the field
// cannot be read as one.
bool ReadFixedDate(const QString& field, int& day, int& month) {
    // The length is tested first so that the two dots can be read by index. Rules that were left
    // unresolved, such as "pasha.p000", fail here because position 2 holds no dot, and HolidaysOn
    // then skips them.
    if (field.size() < 10 || field[2] != u'.' || field[5] != u'.') return false;
    int year = 0;
    // The year is read only to prove that it consists of digits and is then dropped. Day and month
    // are not checked for range: 00 and 99 both pass, and are ruled out later because no valid
    // date equals them.
    return ReadDigits(field.mid(0, 2), day) && ReadDigits(field.mid(3, 2), month) &&
           ReadDigits(field.mid(6, 4), year);
}

// Stands for "not on this date". It has the shape of a fixed date, so ReadFixedDate accepts it,
// but day 0 and month 0 match no valid date.
const QString NeverDate = QStringLiteral("00.00.0000");

// The resolved date field of one movable entry, or the field unchanged when
// it cannot be read.
QString ResolveMovable(const QString& field, const QDate& date, int orthodox, int catholic) {
    // The leap flag belongs to the year of the date asked about, the same year for which the two
    // Easter day numbers passed in must have been computed.
    const int leap = LeapFlag(date.year());
    // The exact length of ten makes the reads at position 6 and of the three characters from
    // position 7 safe to index. Text of another length falls through to the end and comes back
    // unchanged.
    if (field.startsWith(QLatin1String("pasha.")) && field.size() == 10) {
        // The letter after the dot chooses the Easter to count from: p takes the orthodox day
        // number and k the catholic one. Any other letter leaves the field as it is, so the entry
        // matches no date.
        const QChar kind = field[6];
        int base = 0;
        if (kind == u'p')
            base = orthodox;
        else if (kind == u'k')
            base = catholic;
        else
            return field;
        int offset = 0;
        if (!ReadOffset(field.mid(7, 3), offset)) return field;
        QString resolved;
        // For 2024 the orthodox Easter is day 126, so "pasha.p-07" gives 126 - 7 = 119. March ends
        // on day 91 of that leap year, which makes it 28 April. A sum outside the year returns the
        // rule text itself, which later fails to read as a date.
        return DayOfYearField(base + offset, leap, resolved) ? resolved : field;
    }
    // Unlike the Easter rules, this form is not worked out for the whole year. It is only tested
    // against the date given, so the outcome is either that very date or NeverDate and must not be
    // reused for another day.
    if (field.startsWith(QLatin1String("****")) && field.size() == 10 && field[5] == u'.' &&
        field[7] == u'.') {
        int weekday = 0, month = 0;
        // The weekday has to be 1..7, otherwise the field is handed back unread. The month needs
        // only to be digits: a number such as 13 is equal to no month of a date and so ends as
        // NeverDate.
        if (!ReadDigits(field.mid(6, 1), weekday) || weekday < 1 || weekday > 7 ||
            !ReadDigits(field.mid(8, 2), month))
            return field;
        bool inWeek = false;
        // Either the letter l, for the last such weekday of the month, or a digit for its count
        // from the start. The two differ in months that contain the weekday five times.
        const QChar which = field[4];
        if (which == u'l') {
            inWeek = InLastWeekOfMonth(date);
        } else {
            int nth = 0;
            if (!ReadDigits(QString(which), nth)) return field;
            // Days 1 to 7 are in the first week counted this way, 8 to 14 in the second, and so
            // on, whatever weekday the month starts with. For the 20th, (20 - 1) / 7 + 1 = 3. A
            // digit of 0 or above 5 fits no day.
            inWeek = nth == (date.day() - 1) / 7 + 1;
        }
        // All three conditions must hold for the same date. For "****4.5.11" and Thursday 28
        // November 2024: 27 / 7 + 1 = 4, the weekday is 4 % 7 + 1 = 5 and the month is 11, so the
        // field becomes "28.11.0000".
        const bool match = inWeek && SundayFirstWeekday(date) == weekday && date.month() == month;
        return match ? DateField(date.day(), date.month()) : NeverDate;
    }
    return field;
}

} // namespace

// Joins one row into a single text, each part followed by '#': date, group, picture, then the ten
// names. With the fixed widths the group starts at position 11, the picture at 15 and the first
// name at 25, the places ResolveHolidayDates and ParseHolidayEntry rely on.
QString HolidayEntry(int n) {
    // Entries are numbered from 1, so 0 is refused as well. The check comes before the array is
    // touched, and a bad number throws instead of returning an empty entry.
    if (n < 1 || n > HolidayCount)
        throw std::out_of_range("holiday entry " + std::to_string(n) + " outside 1..82");
    const HolidayRow& r = Holidays[n - 1];
    QString line = QString::fromUtf8(r.Date) + u'#' + QString::fromUtf8(r.Group) + u'#' +
                   QString::fromUtf8(r.Picture) + u'#';
    // The last name gets a '#' too. ParseHolidayEntry counts on it, as it ignores whatever follows
    // the final separator.
    for (const char* name : r.Names)
        line += QString::fromUtf8(name) + u'#';
    return line;
}

// Returns 1 or 0 rather than a bool because the value is added to day numbers. 2024 and 2000 give
// 1; 1900 gives 0, being divisible by 100 but not by 400.
int LeapFlag(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

// Finds the first month whose last day is not before dayOfYear and subtracts the end of the month
// before. Day 60 is 60 - 59 = 1 March in a common year, but 29 February in a leap year, where
// February itself ends on day 60. The outputs are written only when the result is true.
bool DayOfYearToDate(int dayOfYear, int leap, int& day, int& month) {
    // Any nonzero flag counts as one day, since it is added to the month ends below.
    leap = leap ? 1 : 0;
    // Zero, negative numbers and days past the end of the year are refused here. An Easter offset
    // that leaves the year is caught by this test. Day 366 passes only with the leap flag set.
    if (dayOfYear < 1 || dayOfYear > 365 + leap) return false;
    // Last day of each month as a day of the year.
    const int ends[12] = {31,         59 + leap,  90 + leap,  120 + leap, 151 + leap, 181 + leap,
                          212 + leap, 243 + leap, 273 + leap, 304 + leap, 334 + leap, 365 + leap};
    int start = 0;
    for (int m = 0; m < 12; ++m) {
        if (dayOfYear <= ends[m]) {
            day = dayOfYear - start;
            month = m + 1;
            return true;
        }
        // Moves start to the end of the month just passed, so that the subtraction yields a day
        // counted from 1.
        start = ends[m];
    }
    return false;
}

// The number of days to add to a Julian date to get the Gregorian one. 2024 gives 20 - 5 - 2 = 13,
// and 2100 gives 21 - 5 - 2 = 14. The division is by whole centuries, so the step comes with the
// century year itself; this suits Easter, which lies after the end of February.
int JulianGregorianDifference(int year) {
    // The Julian calendar keeps the leap days of the century years that the
    // Gregorian drops: one more day of difference each such century.
    return year / 100 - year / 400 - 2;
}

// Gets the Julian Easter as a distance from 22 March: d (0..29) leads to the full moon and e
// (0..6) on to the Sunday. For 2024, a = 10, d = 205 % 30 = 25 and e = 160 mod 7 = 6. That makes
// day 81 + 1 + 31 = 113, and with 13 days of calendar difference 126, which is 5 May.
int OrthodoxEasterDayOfYear(int year) {
    const int a = Mod(year, 19);
    const int d = (19 * a + 15) % 30;
    const int e = Mod(2 * Mod(year, 4) + 4 * Mod(year, 7) + 6 * d + 6, 7);
    // The flag is that of the Gregorian year, because the day number is later turned back into a
    // date by the Gregorian month lengths. ResolveMovable uses the same flag for that, and the two
    // must agree.
    const int leap = LeapFlag(year);
    // Julian 22 March + d + e, as the same day number of the Gregorian year,
    // then moved by the difference of the calendars.
    const int julian = d + e < 10 ? 59 + leap + 22 + d + e : 90 + leap + d + e - 9;
    return julian + JulianGregorianDifference(year);
}

// Finds the spring full moon as a day counted from 1 March, then the Sunday after it, and returns
// the day of the year. For 2024: g = 11, c = 21, x = 3, z = 1, d = 2517, e = 139 mod 30 = 19, so
// the full moon is n = 25. The Sunday is n = 31, and 59 + 1 + 31 = 91 is 31 March.
int CatholicEasterDayOfYear(int year) {
    // The place of the year in the 19-year cycle of the moon, counted from 1 to 19.
    const int g = Mod(year, 19) + 1;
    const int c = year / 100 + 1;
    // Corrects for the century years without a leap day. The integer division must come after the
    // multiplication by 3, or the fraction would be lost too early.
    const int x = 3 * c / 4 - 12;
    // A correction to the lunar cycle that builds up over the centuries, again with truncating
    // division. It is applied to e together with x.
    const int z = (8 * c + 5) / 25 - 5;
    // Serves only to find the weekday: d + n is divisible by 7 exactly when day n, counted from 1
    // March, is a Sunday.
    const int d = 5 * year / 4 - x - 10;
    // The age of the moon, brought into 0..29. Mod rather than % keeps it there if the corrections
    // make the sum negative.
    int e = Mod(11 * g + 20 + z - x, 30);
    // Moves two cases on by one day. Without it, e = 24 would give n = 20, then 50 after the month
    // is added, and the Sunday could fall as late as 26 April. With it the latest is 25 April.
    if (e == 24 || (e == 25 && g > 11)) ++e;
    int n = 44 - e;
    // A full moon before 21 March is too early, so the next one is taken, 30 days later. For e =
    // 26, n = 18 becomes 48, which is 17 April. After this line n lies in 21..49.
    if (n < 21) n += 30;
    // Adds 1 to 7 days, so the result is strictly after the full moon even when that is itself a
    // Sunday. For n = 25 in 2024, 2542 mod 7 = 1 and 25 + 7 - 1 = 31.
    n = n + 7 - Mod(d + n, 7);
    // 59 plus the leap flag is the last day of February, and n counts on from there. Values of n
    // above 31 simply run on into April and need no separate case.
    return 59 + LeapFlag(year) + n;
}

// Builds the text form of the whole table anew on each call. A caller that asks about many dates
// can keep the list and pass it to the HolidaysOn that takes entries.
QStringList HolidayTable() {
    QStringList entries;
    for (int n = 1; n <= HolidayCount; ++n)
        entries << HolidayEntry(n);
    return entries;
}

// Gives one date field per entry, in the same order, so HolidaysOn can pair them by index. The
// fields hold only for this one date: nth-weekday rules are tested against the day itself, not the
// year. The date should be valid, which HolidaysOn checks beforehand.
std::vector<QString> ResolveHolidayDates(const QDate& date, const QStringList& entries) {
    std::vector<QString> fields;
    fields.reserve(size_t(entries.size()));
    const int year = date.year();
    // Both Easters depend on the year alone, so they are computed once before the loop and not
    // again for each entry.
    const int orthodox = OrthodoxEasterDayOfYear(year);
    const int catholic = CatholicEasterDayOfYear(year);
    // The loop also handles the one feast whose date depends on the leap day. It is stored as 13
    // September, day 243 + 13 = 256 of a common year; with a leap day August ends on 244, and 244
    // + 12 = 256. The row is recognised by its Russian name at position 25, so changing that name
    // in the table means changing ProgrammersDay too.
    for (const QString& entry : entries) {
        QString field = entry.left(10);
        const QChar first = field.isEmpty() ? QChar() : field[0];
        // A plain date starts with 0 to 3, the tens of its day. '*' sorts before '0' and 'p' after
        // '3', so both kinds of rule go to ResolveMovable. An empty entry gives a null character,
        // goes there too and comes back empty.
        if (first < u'0' || first > u'3') field = ResolveMovable(field, date, orthodox, catholic);
        // The 256th day: 12 September in a leap year.
        if (LeapFlag(year) && entry.mid(25, ProgrammersDay.size()) == ProgrammersDay)
            field = QStringLiteral("12.09.0000");
        // Pushed even when the field could not be resolved, as skipping it would shift the later
        // fields against their entries.
        fields.push_back(field);
    }
    return fields;
}

// Takes an entry apart by the positions that HolidayEntry produces. The entry should have its date
// already resolved, since the four characters at position 6 are taken as the year whatever they
// are; in "pasha.p000" they would be "p000". Text that is too short yields empty parts, not an
// error.
TInfoX ParseHolidayEntry(const QString& entry) {
    TInfoX h;
    h.Year = entry.mid(6, 4);
    h.Who = entry.mid(11, 3);
    h.Res = entry.mid(15, 9);
    // Stored Russian first: the first name is language 1, the second 0.
    static constexpr int Slot[10] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9};
    // Ten names with a '#' after each split into eleven parts, the last of them empty.
    const QStringList parts = entry.mid(25).split(u'#');
    // The second condition leaves out the part after the final '#'. An entry with fewer names
    // fills just the first slots, and names beyond the tenth are ignored.
    for (int i = 0; i < 10 && i + 1 < parts.size(); ++i)
        h.Str[size_t(Slot[i])] = parts[i];
    return h;
}

// Returns the holidays in the order of the entries, possibly several for one day: 2 February has
// both a fixed RUS row and a KAT row. The result is empty when nothing matches.
std::vector<TInfoX> HolidaysOn(const QDate& date, const QStringList& entries) {
    std::vector<TInfoX> found;
    // An invalid date is turned away before any calendar arithmetic, which needs a real year,
    // month and day.
    if (!date.isValid()) return found;
    const std::vector<QString> fields = ResolveHolidayDates(date, entries);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& field = fields[size_t(i)];
        int day = 0, month = 0;
        // Entries whose date cannot be read are passed over silently, so one bad row does not hide
        // the others.
        if (!ReadFixedDate(field, day, month)) continue;
        // The year stored in the field takes no part in the comparison. "09.05.1945" therefore
        // matches 9 May of any year, including those before 1945, and HolidayHint decides whether
        // an anniversary is shown.
        if (day != date.day() || month != date.month()) continue;
        // Puts the resolved date in place of the rule before parsing, so that the year is read
        // from a proper date. Both are ten characters long, which keeps the other parts at their
        // positions. Fixed rows keep their stored year, while resolved ones carry 0000.
        found.push_back(ParseHolidayEntry(field.left(10) + entries[i].mid(10)));
    }
    return found;
}

// The usual entry point: the same search over the built-in table.
std::vector<TInfoX> HolidaysOn(const QDate& date) {
    return HolidaysOn(date, HolidayTable());
}

// Each month contains the end of one sign and the start of the next, so a single limit per month
// is enough. 20 January is before 21 and gives 10 - 1 = 9; 21 January gives 10. Index 0 of both
// arrays is padding, so that months can be used directly as 1..12.
int ZodiacSign(int day, int month) {
    // The first day of each sign's span that begins in month m (1..12):
    // before it the previous sign holds.
    static constexpr int FirstDay[13] = {0, 21, 21, 21, 21, 21, 22, 23, 24, 24, 24, 23, 22};
    // The sign that begins in month m: Aquarius in January ... Capricorn in
    // December.
    static constexpr int BeginsIn[13] = {0, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A bad month returns sign 0, the same value as a real sign, so the caller cannot tell the two
    // apart. The day is not checked.
    if (month < 1 || month > 12) return 0;
    // Mod is needed in March, where the sign beginning is 0: 20 March gives -1, which becomes 11.
    return day >= FirstDay[month] ? BeginsIn[month] : Mod(BeginsIn[month] - 1, 12);
}

// Signs count from 0 but the pictures from 01, so sign 0 gives "R_01" and sign 11 gives "R_12".
// Numbers outside 0..11 wrap around.
QString ZodiacPicture(int sign) {
    return QStringLiteral("R_%1").arg(Mod(sign, 12) + 1, 2, 10, QChar(u'0'));
}

// Only the year number counts, so the animal changes on 1 January. 2024 gives 2020 mod 12 = 4, the
// Dragon in AnimalPictures. Years before 4 make the difference negative, which Mod handles.
int EasternYearAnimal(int year) {
    // Year mod 12 = 4 is the Rat.
    return Mod(year - 4, 12);
}

// Wraps the number into 0..11, so any int yields a picture and never reads outside the array.
QString EasternYearPicture(int animal) {
    return QString::fromLatin1(AnimalPictures[Mod(animal, 12)]);
}

// Takes months as 1..12 and returns an empty text for others, whereas signs and animals wrap
// around. A month of 0 is thus visible as a missing name and not shown as December.
QString MonthName(int language, int month) {
    if (month < 1 || month > 12) return {};
    return WordIn(*MonthWords[month - 1], language);
}

// Expects the sign as ZodiacSign returns it, counted from 0. The language falls back to 0 in
// WordIn when it is out of range.
QString ZodiacName(int language, int sign) {
    return WordIn(*ZodiacWords[Mod(sign, 12)], language);
}

// Expects the animal number from EasternYearAnimal, not the year. Passing a year would still give
// a name, but a wrong one, because the offset of 4 would be missing.
QString EasternYearName(int language, int animal) {
    return WordIn(*AnimalWords[Mod(animal, 12)], language);
}

// The code must match exactly, including case. An unlisted code such as "ALL" gives an empty text,
// which HolidayHint takes as a sign to leave the group out.
QString HolidayGroupName(int language, const QString& code) {
    for (int i = 0; i < 8; ++i)
        if (code == QLatin1String(GroupCodes[i])) return WordIn(*GroupWords[i], language);
    return {};
}

// Gives the name alone, or the name with an anniversary and a group in brackets. For the 1945
// victory day in 2025 the brackets hold 80 with its suffix, then the group name for RUS, separated
// by a comma.
QString HolidayHint(const TInfoX& holiday, int currentYear, int language) {
    // The language has to be limited here and not just in WordIn, because it also indexes the
    // holiday's own array of names.
    const int lang = language >= 0 && language <= 9 ? language : 0;
    QString hint = holiday.Str[size_t(lang)];
    QStringList extra;
    int year = 0;
    // A year after today's would give a negative anniversary: none then.
    if (holiday.Year != QLatin1String("0000") && ReadDigits(holiday.Year, year) && year > 0 &&
        currentYear > year)
        extra << QString::number(currentYear - year) + WordIn(W::AnniversarySuffix, lang);
    // Looked up whether or not there is an anniversary, so feasts without a year still show their
    // group. The order of the two parts in the brackets comes from adding this one second.
    const QString group = HolidayGroupName(lang, holiday.Who);
    if (!group.isEmpty()) extra << group;
    // The brackets are written only when there is something to put in them, so a row with code
    // "ALL" and year 0000 shows just its name.
    if (!extra.isEmpty()) hint += QStringLiteral(" (") + extra.join(QStringLiteral(", ")) + u')';
    return hint;
}

// Collects the names of the pictures the calendar can ask for: the base picture, twelve signs,
// twelve animals, then the holiday pictures in order of first use. A picture added to the table is
// included without a change here.
QStringList CalendarPictureNames() {
    QStringList names{QStringLiteral("R_BASE")};
    for (int s = 0; s < 12; ++s)
        names << ZodiacPicture(s);
    for (const char* a : AnimalPictures)
        names << QString::fromLatin1(a);
    for (const HolidayRow& r : Holidays) {
        const QString p = QString::fromLatin1(r.Picture);
        // Many rows share a picture, R_RUSFLAG for example, so a name already in the list is not
        // added again. The check covers the signs and animals as well.
        if (!names.contains(p)) names << p;
    }
    return names;
}
