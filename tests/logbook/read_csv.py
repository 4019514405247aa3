"""Reads a CSV file with Python's csv module and prints each record as "record" followed by its fields,
each field as the hexadecimal digits of its UTF-8 bytes, so the test compares bytes, not guesses."""
import csv
import sys

with open(sys.argv[1], newline="", encoding=sys.argv[2]) as file:
    for record in csv.reader(file, strict=True):
        print("record " + " ".join(field.encode("utf-8").hex() for field in record))
