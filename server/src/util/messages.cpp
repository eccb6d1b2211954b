// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/messages.h"

#include "util/catalogue.h"
#include "util/text.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_map>

namespace messages {
namespace {

// Every text a person reads in an answer (the app shows them as given) or
// on a web page.
std::unordered_map<std::string, Translation> answerTexts()
{
    // Each entry maps the English text, exactly as callers pass it to say, to its Russian and then
    // its German form. The numbered marks in a translation must keep the numbers used in the
    // English text.
    return {
        {"You are not signed in. Please log in again.",
         {"Вы не вошли в систему. Войдите снова.",
          "Sie sind nicht angemeldet. Bitte melden Sie sich erneut an."}},
        {"Please enter your e-mail and password.",
         {"Введите адрес эл. почты и пароль.", "Bitte geben Sie E-Mail-Adresse und Passwort ein."}},
        {"Wrong e-mail or password.",
         {"Неверный адрес эл. почты или пароль.",
          "Falsche E-Mail-Adresse oder falsches Passwort."}},
        {"The server could not sign you in. Try again later.",
         {"Сервер не смог выполнить вход. Попробуйте позже.",
          "Der Server konnte Sie nicht anmelden. Versuchen Sie es später erneut."}},
        {"Invalid or expired code.",
         {"Код неверен или устарел.", "Ungültiger oder abgelaufener Code."}},
        {"The server could not sign you out. Try again later.",
         {"Сервер не смог выполнить выход. Попробуйте позже.",
          "Der Server konnte Sie nicht abmelden. Versuchen Sie es später erneut."}},
        {"File not found.", {"Файл не найден.", "Datei nicht gefunden."}},
        {"The clipboard text is larger than 1 MiB.",
         {"Текст буфера обмена больше 1 МиБ.",
          "Der Text der Zwischenablage ist größer als 1 MiB."}},
        {"The request body could not be read.",
         {"Не удалось прочитать тело запроса.",
          "Der Inhalt der Anfrage konnte nicht gelesen werden."}},
        {"Unknown action.", {"Неизвестное действие.", "Unbekannte Aktion."}},
        {"The clipboard text is empty.",
         {"Текст буфера обмена пуст.", "Der Text der Zwischenablage ist leer."}},
        {"The clipboard text holds a NUL character, which cannot be stored.",
         {"Текст буфера обмена содержит символ NUL, его нельзя сохранить.",
          "Der Text der Zwischenablage enthält ein NUL-Zeichen, das nicht gespeichert werden "
          "kann."}},
        {"Use POST to set the clipboard.",
         {"Для записи в буфер обмена используйте POST.",
          "Verwenden Sie POST, um die Zwischenablage zu setzen."}},
        {"The server could not store the clipboard text. Try again later.",
         {"Сервер не смог сохранить текст буфера обмена. Попробуйте позже.",
          "Der Server konnte den Text der Zwischenablage nicht speichern. Versuchen Sie es "
          "später erneut."}},
        {"The upload must be multipart/form-data with a field named \"file\".",
         {"Загрузка должна быть в формате multipart/form-data с полем \"file\".",
          "Der Upload muss multipart/form-data mit einem Feld namens \"file\" sein."}},
        {"The server has no room for this file.",
         {"На сервере нет места для этого файла.",
          "Auf dem Server ist kein Platz für diese Datei."}},
        {"The upload is not valid multipart/form-data.",
         {"Загрузка не является корректным multipart/form-data.",
          "Der Upload ist kein gültiges multipart/form-data."}},
        {"The server could not store the file.",
         {"Сервер не смог сохранить файл.", "Der Server konnte die Datei nicht speichern."}},
        {"The server could not protect the file. Try again later.",
         {"Сервер не смог защитить файл. Попробуйте позже.",
          "Der Server konnte die Datei nicht schützen. Versuchen Sie es später erneut."}},
        {"The file could not be written.",
         {"Не удалось записать файл.", "Die Datei konnte nicht geschrieben werden."}},
        {"The file could not be stored.",
         {"Не удалось сохранить файл.", "Die Datei konnte nicht gespeichert werden."}},
        {"The file could not be recorded.",
         {"Не удалось записать сведения о файле.", "Die Datei konnte nicht erfasst werden."}},
        {"Your storage is full: {1} of {2} are used, and this file needs {3}. Delete some files "
         "first.",
         {"Хранилище заполнено: занято {1} из {2}, а этому файлу нужно {3}. Сначала удалите "
          "часть файлов.",
          "Ihr Speicher ist voll: {1} von {2} sind belegt, und diese Datei braucht {3}. Löschen "
          "Sie zuerst einige Dateien."}},
        {"This is not a valid e-mail address.",
         {"Это неверный адрес эл. почты.", "Dies ist keine gültige E-Mail-Adresse."}},
        {"The password must have at least 6 characters.",
         {"Пароль должен содержать не менее 6 символов.",
          "Das Passwort muss mindestens 6 Zeichen haben."}},
        {"This e-mail address is already registered.",
         {"Этот адрес эл. почты уже зарегистрирован.",
          "Diese E-Mail-Adresse ist bereits registriert."}},
        {"The server is busy. Try again in a moment.",
         {"Сервер занят. Попробуйте через минуту.",
          "Der Server ist beschäftigt. Versuchen Sie es gleich noch einmal."}},
        {"The server could not store the account. Try again later.",
         {"Сервер не смог сохранить учётную запись. Попробуйте позже.",
          "Der Server konnte das Konto nicht speichern. Versuchen Sie es später erneut."}},
        {"The two passwords differ.",
         {"Пароли не совпадают.", "Die beiden Passwörter sind verschieden."}},
        {"Password hashing failed.",
         {"Не удалось вычислить хеш пароля.", "Das Passwort konnte nicht gehasht werden."}},
    };
}

// This is the lookup table for say. Its keys are the English texts from both answerTexts and
// pageTexts.
const std::unordered_map<std::string, Translation>& catalogue()
{
    // The table is built once on first use, since function-local statics are initialised only once
    // even with several threads. It is then kept for the rest of the program.
    static const std::unordered_map<std::string, Translation> texts = [] {
        auto all = answerTexts();
        // emplace leaves an existing key alone. Where a page text repeats an answer text, the
        // answer text's translation is kept.
        for (const auto& entry : pageTexts())
            all.emplace(entry.first, entry.second);
        return all;
    }();
    return texts;
}

// Russian: 1, 21, 101 / 2-4, 22-24 / the rest.
int russianForm(int64_t n)
{
    // Worked: 21 gives ones 1 and tens 21, so form 0. 11 gives tens 11, so form 2. 23 gives form
    // 1. 112 has tens 12, so form 2.
    const int64_t tens = n % 100, ones = n % 10;
    if (ones == 1 && tens != 11)
        return 0;
    if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
        return 1;
    // Every count not matched above ends here, for example 0, 5 to 20, and endings 11 to 14 in any
    // hundred, such as 111 or 214.
    return 2;
}

// One pass over the text: a mark inside an argument (an e-mail address
// holding "{2}") stays as it is.
std::string fill(const std::string& text, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            // A mark is '{', one or two digits, then '}'. The test close > i+1 refuses "{}", and
            // close - i <= 3 refuses three digits, so "{123}" is copied literally.
            const size_t close = text.find('}', i);
            if (close != std::string::npos && close > i + 1 && close - i <= 3 &&
                std::all_of(text.begin() + i + 1, text.begin() + close,
                            [](unsigned char c) { return std::isdigit(c); })) {
                // The digits are checked and there are at most two, so stoul can neither throw nor
                // overflow here.
                const size_t n = std::stoul(text.substr(i + 1, close - i - 1));
                // A number outside 1..args.size(), such as {3} with two arguments or {0}, leaves
                // the '{' copied. Scanning then resumes at the next character, so the whole mark
                // stays in the output.
                if (n >= 1 && n <= args.size()) {
                    out += args[n - 1];
                    // Jumping past '}' means an inserted argument is never scanned again. Worked:
                    // text "{1} {2}" with args "a{2}" and "b" gives "a{2} b".
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

std::string requestLanguage(const httplib::Request& req)
{
    // The query is parsed only when the target has a '?'. An absent or empty lang falls through to
    // the header.
    const size_t q = req.target.find('?');
    if (q != std::string::npos) {
        const std::string lang = text::formValue(text::parseQuery(req.target), "lang");
        if (!lang.empty())
            return language(lang);
    }
    // With no Accept-Language header, get_header_value gives an empty string, which yields "en".
    return fromAcceptLanguage(req.get_header_value("Accept-Language"));
}

std::string pageLanguage(const httplib::Request& req, const std::string& prefix)
{
    // A non-empty prefix is normalised by language, so an unknown prefix gives "en" rather than
    // the header's choice.
    if (!prefix.empty())
        return language(prefix);
    return fromAcceptLanguage(req.get_header_value("Accept-Language"));
}

std::string language(const std::string& lang)
{
    // substr on a string shorter than two characters takes what is there. Both "" and "r" end as
    // "en", because tail is false for them.
    std::string code = lang.substr(0, 2);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The code must be the whole value or be followed by '-' or '_'. So "de-AT" and "ru_RU" pass,
    // while "deu" and "rus" do not.
    const bool tail = lang.size() == 2 || (lang.size() > 2 && (lang[2] == '-' || lang[2] == '_'));
    return tail && (code == "ru" || code == "de") ? code : "en";
}

std::string fromAcceptLanguage(const std::string& header)
{
    // "de-AT,de;q=0.9,en;q=0.5": the highest weight wins, the earlier on a tie.
    std::string best = "en";
    // The weight starts at 0 and must be beaten strictly. An item with q=0, or with an unreadable
    // q (strtod gives 0), therefore never wins.
    double bestWeight = 0;
    size_t start = 0;
    // Using <= lets an empty header run one pass. Its empty item is not named, so the result stays
    // "en".
    while (start <= header.size()) {
        size_t end = header.find(',', start);
        if (end == std::string::npos)
            end = header.size();
        std::string item = header.substr(start, end - start);
        // start may pass the end here. The break below ends the loop after the last item,
        // including the empty item that follows a trailing comma.
        start = end + 1;
        double weight = 1;
        const size_t semi = item.find(';');
        if (semi != std::string::npos) {
            // q= is looked for only after the first ';', and the item is cut there before its code
            // is read.
            const size_t q = item.find("q=", semi);
            if (q != std::string::npos)
                weight = std::strtod(item.c_str() + q + 2, nullptr);
            item.resize(semi);
        }
        // This trims blanks. On an all-blank item, find_first_not_of gives npos and the whole item
        // is erased.
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        const std::string code = language(item);
        // language maps every unknown tag to "en", so an item counts only if it is ru or de or
        // really starts with en. Items such as "fr" or "*" are skipped instead of picking English.
        const bool named =
            code != "en" || item.compare(0, 2, "en") == 0 || item.compare(0, 2, "EN") == 0;
        // Worked: "fr,de;q=0.8" skips fr, then de at 0.8 beats 0, giving "de".
        if (named && weight > bestWeight) {
            best = code;
            bestWeight = weight;
        }
        if (end == header.size())
            break;
    }
    return best;
}

std::string say(const std::string& lang, const std::string& english,
                const std::vector<std::string>& args)
{
    // Any language other than ru and de, and any text missing from the catalogue, uses the English
    // text itself. The arguments are filled in either way.
    const std::string code = language(lang);
    if (code != "en") {
        const auto& texts = catalogue();
        const auto found = texts.find(english);
        if (found != texts.end())
            return fill(code == "ru" ? found->second.ru : found->second.de, args);
    }
    return fill(english, args);
}

std::string retryIn(const std::string& lang, int seconds)
{
    const std::string n = std::to_string(seconds);
    const std::string code = language(lang);
    if (code == "ru") {
        // Indexed by russianForm: 1 gives "1 секунду", 3 gives "3 секунды", and 12 gives "12
        // секунд".
        const char* forms[] = {"секунду", "секунды", "секунд"};
        return "Слишком много попыток входа. Попробуйте через " + n + " " +
               forms[russianForm(seconds)] + ".";
    }
    // German and English use the singular only for exactly 1, so 0 reads "0 Sekunden" or "0
    // seconds".
    if (code == "de")
        return "Zu viele Anmeldeversuche. Versuchen Sie es in " + n +
               (seconds == 1 ? " Sekunde" : " Sekunden") + " erneut.";
    return "Too many sign-in attempts. Try again in " + n +
           (seconds == 1 ? " second." : " seconds.");
}

std::string minutes(const std::string& lang, int count)
{
    const std::string n = std::to_string(count);
    const std::string code = language(lang);
    if (code == "ru") {
        // This uses the same form choice as retryIn, without the sentence around it. For example,
        // 5 gives "5 минут" and 21 gives "21 минуту".
        const char* forms[] = {"минуту", "минуты", "минут"};
        return n + " " + forms[russianForm(count)];
    }
    if (code == "de")
        return n + (count == 1 ? " Minute" : " Minuten");
    return n + (count == 1 ? " minute" : " minutes");
}

std::string seconds(const std::string& lang, int count)
{
    const std::string n = std::to_string(count);
    const std::string code = language(lang);
    if (code == "ru") {
        const char* forms[] = {"секунду", "секунды", "секунд"};
        return n + " " + forms[russianForm(count)];
    }
    if (code == "de")
        return n + (count == 1 ? " Sekunde" : " Sekunden");
    return n + (count == 1 ? " second" : " seconds");
}

std::string usage(const std::string& lang, int64_t files, const std::string& used,
                  const std::string& quota)
{
    // An empty quota drops the "of", "из" or "von" part. Worked: ("en", 1, "2 MB", "") gives "1
    // file, 2 MB used", and ("en", 3, "2 MB", "1 GB") gives "3 files, 2 MB of 1 GB used".
    const std::string n = std::to_string(files);
    const std::string code = language(lang);
    if (code == "ru") {
        // russianForm looks only at the last two digits, so large counts still get the right form:
        // 1021 gives "файл" and 1012 gives "файлов".
        const char* forms[] = {"файл", "файла", "файлов"};
        return n + " " + forms[russianForm(files)] + ", занято " + used +
               (quota.empty() ? std::string() : " из " + quota);
    }
    if (code == "de")
        return n + (files == 1 ? " Datei, " : " Dateien, ") + used +
               (quota.empty() ? std::string() : " von " + quota) + " belegt";
    return n + (files == 1 ? " file, " : " files, ") + used +
           (quota.empty() ? std::string() : " of " + quota) + " used";
}

} // namespace messages
