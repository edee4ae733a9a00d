#!/usr/bin/env python3
"""Writes the cadrender target's large hostile drawings (block fan-outs, coordinates at the limits, a
quarter of a million entities) into the folder given: this target reads, draws and edits the same drawings."""
import os
import runpy
import sys

runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cadrender", "generate.py"),
               run_name="__main__")
