#!/bin/sh
echo missing
