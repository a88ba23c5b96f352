<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="bg_BG" sourcelanguage="en">
    <context>
        <name>DevVqControler1_1</name>
        <message>
            <source>vqControler</source>
            <translation>vqControler</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
    </context>
    <context>
        <name>DevVqControler2_0</name>
        <message>
            <source>vqControler ccTalk</source>
            <translation>vqControler ccTalk</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
    </context>
    <context>
        <name>DevVqControler3_0</name>
        <message>
            <source>vqControler Totalizer</source>
            <translation>vqControler Totalizer</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
    </context>
    <context>
        <name>DevVqControlerRobo1_0</name>
        <message>
            <source>vqControler - Robo</source>
            <translation>vqControler - Robo</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
    </context>
    <context>
        <name>DevVqExchange1_0</name>
        <message>
            <source>vqExchange</source>
            <translation>vqExchange</translation>
        </message>
        <message>
            <source>Parameter %1</source>
            <translation>Параметър %1</translation>
        </message>
    </context>
    <context>
        <name>DeviceCfg</name>
        <message>
            <source>No help for parameter %1</source>
            <translation>Липсва описание на параметър %1</translation>
        </message>
    </context>
    <context>
        <name>MainDialog</name>
        <message>
            <source>vqConfigurator</source>
            <translation>VQ Настройки</translation>
        </message>
        <message>
            <source>vqConfigurator version:%1.%2.%3&lt;br&gt;visit us at %4</source>
            <translation>VQ Настройки версия:%1.%2.%3&lt;br&gt;посетете ни на %4</translation>
        </message>
        <message>
            <source>Binary dump (*.bin)</source>
            <translation>Двоичен файл (*.bin)</translation>
        </message>
        <message>
            <source>Load configuration</source>
            <translation>Зареждане на настройка</translation>
        </message>
        <message>
            <source>Save configuration</source>
            <translation>Записване на настройка</translation>
        </message>
        <message>
            <source>Loading configuration %p%</source>
            <translation>Зареждане на настройките %p%</translation>
        </message>
        <message>
            <source>Update device %p%</source>
            <translation>Обновяване на настройките %p%</translation>
        </message>
        <message>
            <source>Update texts %p%</source>
            <translation>Обновяване на надписите %p%</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Съхрани</translation>
        </message>
        <message>
            <source>Save configuration to device memory?</source>
            <translation>Съхраняване на настройките в паметта на устройството?</translation>
        </message>
        <message>
            <source>USB:Ok</source>
            <translation>USB:Свързан</translation>
        </message>
        <message>
            <source>USB:Missing</source>
            <translation>USB:Липсва</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Load</source>
            <translation>Зареждане</translation>
        </message>
        <message>
            <source>Load failed</source>
            <translation>Неуспешно зареждане</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Запис</translation>
        </message>
        <message>
            <source>Save failed</source>
            <translation>Неуспешен запис</translation>
        </message>
        <message>
            <source>Invalid file format. Load is incomplete and current configuration corrupted.</source>
            <translation>Невалидно съдържание на файла. Зареждането е непълно и текущите настройки са повредени.</translation>
        </message>
        <message>
            <source>USB error! Load is incomplete and current configuration corrupted.</source>
            <translation>Грешка в USB. Зареждането е непълно и текущите настройки са повредени.</translation>
        </message>
        <message>
            <source>No space</source>
            <translation>Свободно място</translation>
        </message>
        <message>
            <source>Text buffer overflow</source>
            <translation>Липсва място за текстовете</translation>
        </message>
    </context>
    <context>
        <name>SetupDialog</name>
        <message>
            <source>Configuration</source>
            <translation>Настройка</translation>
        </message>
        <message>
            <source>English</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Български</source>
            <translation type="unfinished" />
        </message>
    </context>
</TS>
