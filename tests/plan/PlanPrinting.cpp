#include "PlanPrinting.h"

namespace pimalorvesta::testing {

namespace {

void Add(std::string& text, const char* name, const std::optional<std::string>& value) {
    if (value)
        text += std::string(name) + "=" + *value + "\n";
}

void Add(std::string& text, const char* name, const std::optional<ClockTime>& value) {
    if (value)
        text += std::string(name) + "=" + value->Hours + ":" + value->Minutes + "\n";
}

} // namespace

std::string Show(const FlightPlanFacts& facts) {
    std::string text = facts.Format == PlanFormat::SimBrief ? "SimBrief\n" : "X-Plane\n";
    Add(text, "AirlineCode", facts.AirlineCode);
    Add(text, "FlightNumber", facts.FlightNumber);
    Add(text, "AircraftName", facts.AircraftName);
    Add(text, "AircraftType", facts.AircraftType);
    Add(text, "DepartureCode", facts.DepartureCode);
    Add(text, "DepartureName", facts.DepartureName);
    Add(text, "DestinationCode", facts.DestinationCode);
    Add(text, "DestinationName", facts.DestinationName);
    Add(text, "Route", facts.Route);
    Add(text, "CruiseAltitude", facts.CruiseAltitude);
    Add(text, "CruiseSpeed", facts.CruiseSpeed);
    Add(text, "EnrouteBurn", facts.EnrouteBurn);
    Add(text, "TaxiFuel", facts.TaxiFuel);
    Add(text, "WeightUnit", facts.WeightUnit);
    Add(text, "PassengerCount", facts.PassengerCount);
    Add(text, "ScheduledOut", facts.ScheduledOut);
    Add(text, "ScheduledIn", facts.ScheduledIn);
    Add(text, "FlightRules", facts.FlightRules);
    return text;
}

std::string Show(const PlanFill& fill) {
    std::string text;
    Add(text, "Airline", fill.Airline);
    Add(text, "FlightCode", fill.FlightCode);
    Add(text, "Aboard", fill.Aboard);
    Add(text, "Aircraft", fill.Aircraft);
    Add(text, "Departure", fill.Departure);
    Add(text, "Destination", fill.Destination);
    Add(text, "Route", fill.Route);
    Add(text, "Speed", fill.Speed);
    Add(text, "Altitude", fill.Altitude);
    Add(text, "Fuel", fill.Fuel);
    Add(text, "DepartureTime", fill.DepartureTime);
    Add(text, "ArrivalTime", fill.ArrivalTime);
    if (fill.TimeZoneChange)
        text += "TimeZoneChange=" + std::to_string(*fill.TimeZoneChange) + "\n";
    if (fill.Rules)
        text += std::string("Rules=") + (*fill.Rules == PlanRules::Ifr ? "IFR" : "VFR") + "\n";
    if (!fill.FuelNote.empty())
        text += "FuelNote=" + fill.FuelNote + "\n";
    for (const std::string& note : fill.Notes)
        text += "Note=" + note + "\n";
    return text;
}

std::string PlanFixture(const std::string& name) {
    return std::string(PIMALORVESTA_PLAN_FIXTURES) + "/" + name;
}

} // namespace pimalorvesta::testing
