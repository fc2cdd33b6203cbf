<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>glintra::FontChooserWindow</name>
    <message>
        <source>Западноевропейский</source>
        <translation>Western</translation>
    </message>
    <message>
        <source>Кириллица</source>
        <translation>Cyrillic</translation>
    </message>
    <message>
        <source>Центральноевропейский</source>
        <translation>Central European</translation>
    </message>
    <message>
        <source>Греческий</source>
        <translation>Greek</translation>
    </message>
    <message>
        <source>Турецкий</source>
        <translation>Turkish</translation>
    </message>
    <message>
        <source>Иврит</source>
        <translation>Hebrew</translation>
    </message>
    <message>
        <source>Арабский</source>
        <translation>Arabic</translation>
    </message>
    <message>
        <source>Балтийский</source>
        <translation>Baltic</translation>
    </message>
    <message>
        <source>Вьетнамский</source>
        <translation>Vietnamese</translation>
    </message>
    <message>
        <source>Тайский</source>
        <translation>Thai</translation>
    </message>
    <message>
        <source>Черный</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Бордовый</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>Зеленый</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Оливковый</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Темно-синий</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>Фиолетовый</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Сине-зеленый</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>Серый</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>Серебряный</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Красный</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Лайм</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>Желтый</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Синий</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Фуксия</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Морская волна</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <source>Белый</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Обычный</source>
        <translation>Regular</translation>
    </message>
    <message>
        <source>Курсив</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Полужирный</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Полужирный курсив</source>
        <translation>Bold Italic</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>&amp;Зачеркнутый</source>
        <translation>Stri&amp;keout</translation>
    </message>
    <message>
        <source>&amp;Подчеркнутый</source>
        <translation>&amp;Underline</translation>
    </message>
    <message>
        <source>&amp;Шрифт:</source>
        <translation>&amp;Font:</translation>
    </message>
    <message>
        <source>&amp;Начертание:</source>
        <translation>Font st&amp;yle:</translation>
    </message>
    <message>
        <source>&amp;Размер:</source>
        <translation>&amp;Size:</translation>
    </message>
    <message>
        <source>Видоизменение</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>&amp;Цвет:</source>
        <translation>&amp;Color:</translation>
    </message>
    <message>
        <source>Образец</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>Н&amp;абор символов:</source>
        <translation>Sc&amp;ript:</translation>
    </message>
    <message>
        <source>Другой</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Размер шрифта должен быть целым числом больше нуля.</source>
        <translation>The font size must be a whole number greater than zero.</translation>
    </message>
</context>
<context>
    <name>glintra::PictureProgress</name>
    <message>
        <source>Сохранение изображения</source>
        <translation>Saving the picture</translation>
    </message>
    <message>
        <source>Копирование изображения</source>
        <translation>Copying the picture</translation>
    </message>
    <message>
        <source>Изображение сохраняется…</source>
        <translation>Saving the picture…</translation>
    </message>
    <message>
        <source>Изображение копируется…</source>
        <translation>Copying the picture…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>glintra::SauceBox</name>
    <message>
        <source>Название: %1</source>
        <translation>Title: %1</translation>
    </message>
    <message>
        <source>Автор: %1</source>
        <translation>Author: %1</translation>
    </message>
    <message>
        <source>Группа: %1</source>
        <translation>Group: %1</translation>
    </message>
    <message>
        <source>Дата: %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>Комментарий:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>Шрифт: %1</source>
        <translation>Font: %1</translation>
    </message>
    <message>
        <source>Сведения о файле</source>
        <translation>File Information</translation>
    </message>
    <message>
        <source>неизвестный (%1)</source>
        <translation>unknown (%1)</translation>
    </message>
    <message>
        <source>символы</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>растровое изображение</source>
        <translation>Bitmap</translation>
    </message>
    <message>
        <source>векторное изображение</source>
        <translation>Vector</translation>
    </message>
    <message>
        <source>звук</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>архив</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>программа</source>
        <translation>Executable</translation>
    </message>
    <message>
        <source>исходный текст</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>не указан</source>
        <translation>not given</translation>
    </message>
    <message>
        <source>8 точек</source>
        <translation>8 pixels</translation>
    </message>
    <message>
        <source>9 точек</source>
        <translation>9 pixels</translation>
    </message>
    <message>
        <source>неверное значение</source>
        <translation>invalid</translation>
    </message>
    <message>
        <source>не указано</source>
        <translation>not given</translation>
    </message>
    <message>
        <source>вытянутые точки старого экрана</source>
        <translation>stretched, for a legacy display&apos;s tall pixels</translation>
    </message>
    <message>
        <source>квадратные точки</source>
        <translation>square pixels</translation>
    </message>
    <message>
        <source>Тип данных: %1</source>
        <translation>Data type: %1</translation>
    </message>
    <message>
        <source>Тип файла: %1</source>
        <translation>File type: %1</translation>
    </message>
    <message>
        <source>Столбцы и строки: %1 × %2</source>
        <translation>Columns and rows: %1 × %2</translation>
    </message>
    <message>
        <source>Столбцы: %1</source>
        <translation>Columns: %1</translation>
    </message>
    <message>
        <source>Строки: %1</source>
        <translation>Rows: %1</translation>
    </message>
    <message>
        <source>Цвета iCE: %1</source>
        <translation>iCE colours: %1</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Межбуквенный интервал: %1</source>
        <translation>Letter spacing: %1</translation>
    </message>
    <message>
        <source>Соотношение сторон: %1</source>
        <translation>Aspect ratio: %1</translation>
    </message>
</context>
<context>
    <name>glintra::TAppearance</name>
    <message>
        <source>Восстановить настройки по умолчанию?</source>
        <translation>Restore the default settings?</translation>
    </message>
    <message>
        <source>Подтверждение</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>glintra::TColorDialog</name>
    <message>
        <source>Цвет</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Определить цвет &gt;&gt;</source>
        <translation>Define Custom Colors &gt;&gt;</translation>
    </message>
</context>
<context>
    <name>glintra::TForm1</name>
    <message>
        <source>Glintra %1 — просмотр NFO и DIZ. © 2026 разработчики Glintra</source>
        <translation>Glintra %1 — NFO and DIZ viewer. © 2026 the Glintra developers</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Увеличить шрифт</source>
        <translation>Larger Text</translation>
    </message>
    <message>
        <source>Уменьшить шрифт</source>
        <translation>Smaller Text</translation>
    </message>
    <message>
        <source>Следующий файл</source>
        <translation>Next File</translation>
    </message>
    <message>
        <source>Предыдущий файл</source>
        <translation>Previous File</translation>
    </message>
    <message>
        <source>Опции</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font...</translation>
    </message>
    <message>
        <source>Выбрать шрифт</source>
        <translation>Choose Font</translation>
    </message>
    <message>
        <source>Фон</source>
        <translation>Background...</translation>
    </message>
    <message>
        <source>Выбрать фон</source>
        <translation>Choose Background</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source> Дважды кликните по полю, чтобы открыть файл</source>
        <translation> Double-click the view to open a file</translation>
    </message>
    <message>
        <source>NFO, DIZ|*.nfo;*.diz|Все файлы (*.*)|*.*</source>
        <translation>NFO, DIZ|*.nfo;*.diz|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Файл %1 не найден!</source>
        <translation>File %1 not found!</translation>
    </message>
</context>
<context>
    <name>glintra::TMemo</name>
    <message>
        <source>Текст файла</source>
        <translation>File text</translation>
    </message>
    <message>
        <source>Кодировка</source>
        <translation>Encoding</translation>
    </message>
    <message>
        <source>Копировать адрес ссылки</source>
        <translation>Copy Link Address</translation>
    </message>
    <message>
        <source>Изображение вышло бы размером %1 × %2 пикселей, а оно может быть не больше %3 пикселей в ширину и в высоту. %4</source>
        <translation>The picture would be %1 × %2 pixels; it can be at most %3 pixels wide and high. %4</translation>
    </message>
    <message>
        <source>Ничего не записано.</source>
        <translation>Nothing was written.</translation>
    </message>
    <message>
        <source>Не удалось записать изображение в %1: %2</source>
        <translation>Cannot write the picture to %1: %2</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>Ничего не скопировано.</source>
        <translation>Nothing was copied.</translation>
    </message>
    <message>
        <source>Не хватает памяти для изображения %1 × %2 пикселей.</source>
        <translation>Not enough memory for a picture of %1 × %2 pixels.</translation>
    </message>
    <message>
        <source>Изображение вышло бы размером %1 × %2 пикселей, а оно может быть не больше %3 пикселей в высоту. %4</source>
        <translation>The picture would be %1 × %2 pixels; it can be at most %3 pixels high. %4</translation>
    </message>
    <message>
        <source>Изображение вышло бы размером %1 × %2 пикселей, а оно может быть не больше %3 пикселей в ширину. %4</source>
        <translation>The picture would be %1 × %2 pixels; it can be at most %3 pixels wide. %4</translation>
    </message>
    <message>
        <source>Изображение не записано в %1: это показанный файл, его текст был бы потерян.</source>
        <translation>The picture was not written to %1: it is the file shown, and its text would be lost.</translation>
    </message>
</context>
<context>
    <name>glintra::TSavePictureDialog</name>
    <message>
        <source>Сохранить как изображение</source>
        <translation>Save as Picture</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Изображение PNG, вдвое крупнее (*.png)</source>
        <translation>PNG picture, twice the size (*.png)</translation>
    </message>
</context>
<context>
    <name>glintra::TToolBar</name>
    <message>
        <source>Панель инструментов</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Другие кнопки</source>
        <translation>More buttons</translation>
    </message>
</context>
<context>
    <name>glintra::TViewCommands</name>
    <message>
        <source>Переносить длинные строки</source>
        <translation>Wrap Long Lines</translation>
    </message>
    <message>
        <source>Центрировать текст целиком</source>
        <translation>Centre Text as a Whole</translation>
    </message>
    <message>
        <source>Сохранить как изображение…</source>
        <translation>Save as Picture…</translation>
    </message>
    <message>
        <source>Копировать как изображение</source>
        <translation>Copy as Picture</translation>
    </message>
    <message>
        <source>Сведения о файле…</source>
        <translation>File Information…</translation>
    </message>
    <message>
        <source>Автоматически</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>DOS (CP437)</source>
        <translation>DOS (CP437)</translation>
    </message>
    <message>
        <source>DOS, кириллица (CP866)</source>
        <translation>DOS, Cyrillic (CP866)</translation>
    </message>
    <message>
        <source>DOS, западноевропейская (CP850)</source>
        <translation>DOS, Western European (CP850)</translation>
    </message>
    <message>
        <source>Amiga, Latin-1 (ISO 8859-1)</source>
        <translation>Amiga, Latin-1 (ISO 8859-1)</translation>
    </message>
    <message>
        <source>Windows, кириллица (1251)</source>
        <translation>Windows, Cyrillic (1251)</translation>
    </message>
    <message>
        <source>Windows, западноевропейская (1252)</source>
        <translation>Windows, Western European (1252)</translation>
    </message>
    <message>
        <source>Unix, кириллица (KOI8-R)</source>
        <translation>Unix, Cyrillic (KOI8-R)</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>UTF-16</source>
        <translation>UTF-16</translation>
    </message>
    <message>
        <source>Автоматически: DOS (CP437) из UTF-8</source>
        <translation>Automatic: DOS (CP437) from UTF-8</translation>
    </message>
    <message>
        <source>Автоматически: %1</source>
        <translation>Automatic: %1</translation>
    </message>
    <message>
        <source>, из MacBinary</source>
        <translation>, from MacBinary</translation>
    </message>
    <message>
        <source>, нулевые байты убраны</source>
        <translation>, zero bytes removed</translation>
    </message>
    <message>
        <source>, строки исправлены</source>
        <translation>, line ends repaired</translation>
    </message>
    <message>
        <source>Показывать цвета</source>
        <translation>Show Colours</translation>
    </message>
</context>
</TS>
