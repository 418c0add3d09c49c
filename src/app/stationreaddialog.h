#pragma once

// "從站台讀回...": the choice of a station (those of the settings, or a number typed) and of a
// year (this year by default), and the reading of that station over the line the settings choose,
// with the progress note, into a new profile of that year.

#include "profile/profile.h"
#include "transmission/transmitrun.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QSpinBox;

class TStationReadDialog : public QDialog
{
    Q_OBJECT
public:
    // year: the year offered first (the open profile's, where there is one).
    explicit TStationReadDialog(int year, QWidget *parent = nullptr);

    // The station chosen; its key names no station (StationNumber 0) when the text is none.
    TStation Station() const;
    int Year() const;

    QComboBox *StationBox() const { return m_station; }
    QSpinBox *YearBox() const { return m_year; }

    void accept() override;

private:
    QComboBox *m_station;
    QSpinBox *m_year;
};

struct TStationReadOutcome
{
    std::optional<Profile> profile; // nothing when the station could not be read whole
    QStringList problems;           // what it holds that is no programme, left out
    QString error;                  // why nothing was read
};

// Reads the station whole over the line of the settings (the remembered port or the gateway),
// showing the progress note over parent, and makes the profile of the year from it.
TStationReadOutcome ReadStationIntoProfile(const TStation &station, int year, QWidget *parent);
