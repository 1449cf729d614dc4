#!/usr/bin/env python3
"""An e-invoice as Factur-X / ZUGFeRD 2 ask for it: a PDF/A-3b file showing the
invoice, carrying its EN 16931 XML (Cross Industry Invoice) as factur-x.xml.
Writes facturx-invoice.xml and facturx-invoice.PDF.

    PYTHONPATH=build/python python3 examples/python/facturx_invoice.py [OUTPUT-DIRECTORY]
"""
import sys
from decimal import Decimal
from pathlib import Path
from xml.sax.saxutils import escape

import orvreport

NUMBER, ISSUED, CURRENCY = "2026-0412", "20261213", "EUR"
SELLER = ("Orv Stationery GmbH", "Hafenstrasse 5", "20457", "Hamburg", "DE", "DE123456789")
BUYER = ("Harbour Café", "Quay Street 1", "1010", "Wien", "AT")
ITEMS = [("Paper, A4, 80 g, box of 2500", 4, Decimal("21.90")), ("Toner cartridge, black", 2, Decimal("64.50"))]
VAT_RATE = Decimal("19")

RSM = "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
RAM = "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"
UDT = "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100"


def amounts():
    net = sum((quantity * price for _, quantity, price in ITEMS), Decimal("0"))
    vat = (net * VAT_RATE / 100).quantize(Decimal("0.01"))
    return net, vat, net + vat


def address(name, street, postcode, city, country):
    return (f"<ram:Name>{escape(name)}</ram:Name><ram:PostalTradeAddress><ram:PostcodeCode>{postcode}"
            f"</ram:PostcodeCode><ram:LineOne>{escape(street)}</ram:LineOne><ram:CityName>{escape(city)}"
            f"</ram:CityName><ram:CountryID>{country}</ram:CountryID></ram:PostalTradeAddress>")


def invoice_xml():
    """The smallest Cross Industry Invoice the EN 16931 profile accepts for these lines."""
    net, vat, gross = amounts()
    lines = "".join(
        f"<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument><ram:LineID>{n}</ram:LineID>"
        f"</ram:AssociatedDocumentLineDocument><ram:SpecifiedTradeProduct><ram:Name>{escape(name)}</ram:Name>"
        f"</ram:SpecifiedTradeProduct><ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice>"
        f"<ram:ChargeAmount>{price}</ram:ChargeAmount></ram:NetPriceProductTradePrice>"
        f"</ram:SpecifiedLineTradeAgreement><ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode=\"C62\">"
        f"{quantity}</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery><ram:SpecifiedLineTradeSettlement>"
        f"<ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode>"
        f"<ram:RateApplicablePercent>{VAT_RATE}</ram:RateApplicablePercent></ram:ApplicableTradeTax>"
        f"<ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>{quantity * price}"
        f"</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>"
        f"</ram:SpecifiedLineTradeSettlement></ram:IncludedSupplyChainTradeLineItem>"
        for n, (name, quantity, price) in enumerate(ITEMS, 1))
    return (
        f'<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<rsm:CrossIndustryInvoice xmlns:rsm="{RSM}" xmlns:ram="{RAM}" xmlns:udt="{UDT}">'
        f"<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter>"
        f"<ram:ID>urn:cen.eu:en16931:2017</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter>"
        f"</rsm:ExchangedDocumentContext>"
        f"<rsm:ExchangedDocument><ram:ID>{NUMBER}</ram:ID><ram:TypeCode>380</ram:TypeCode><ram:IssueDateTime>"
        f'<udt:DateTimeString format="102">{ISSUED}</udt:DateTimeString></ram:IssueDateTime></rsm:ExchangedDocument>'
        f"<rsm:SupplyChainTradeTransaction>{lines}<ram:ApplicableHeaderTradeAgreement>"
        f"<ram:SellerTradeParty>{address(*SELLER[:5])}<ram:SpecifiedTaxRegistration>"
        f'<ram:ID schemeID="VA">{SELLER[5]}</ram:ID></ram:SpecifiedTaxRegistration></ram:SellerTradeParty>'
        f"<ram:BuyerTradeParty>{address(*BUYER)}</ram:BuyerTradeParty></ram:ApplicableHeaderTradeAgreement>"
        f"<ram:ApplicableHeaderTradeDelivery/><ram:ApplicableHeaderTradeSettlement>"
        f"<ram:InvoiceCurrencyCode>{CURRENCY}</ram:InvoiceCurrencyCode><ram:ApplicableTradeTax>"
        f"<ram:CalculatedAmount>{vat}</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode>"
        f"<ram:BasisAmount>{net}</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode>"
        f"<ram:RateApplicablePercent>{VAT_RATE}</ram:RateApplicablePercent></ram:ApplicableTradeTax>"
        f"<ram:SpecifiedTradePaymentTerms><ram:DueDateDateTime><udt:DateTimeString format=\"102\">20270112"
        f"</udt:DateTimeString></ram:DueDateDateTime></ram:SpecifiedTradePaymentTerms>"
        f"<ram:SpecifiedTradeSettlementHeaderMonetarySummation><ram:LineTotalAmount>{net}</ram:LineTotalAmount>"
        f"<ram:TaxBasisTotalAmount>{net}</ram:TaxBasisTotalAmount>"
        f'<ram:TaxTotalAmount currencyID="{CURRENCY}">{vat}</ram:TaxTotalAmount>'
        f"<ram:GrandTotalAmount>{gross}</ram:GrandTotalAmount><ram:DuePayableAmount>{gross}</ram:DuePayableAmount>"
        f"</ram:SpecifiedTradeSettlementHeaderMonetarySummation></ram:ApplicableHeaderTradeSettlement>"
        f"</rsm:SupplyChainTradeTransaction></rsm:CrossIndustryInvoice>\n")


def text(r, value, x, y, size=10, style="", width=0):
    """Text at (x, y); with a width, right-aligned in a box ending at x + width."""
    r.AddText("t", value, x, y, width, 0, "Arial", size, 0, 0xFFFFFF, style, 0, 0, 1 if width else 0, "")


def main(directory):
    directory = Path(directory)
    xml = directory / "facturx-invoice.xml"
    xml.write_text(invoice_xml(), encoding="utf-8")
    net, vat, gross = amounts()
    with orvreport.Engine() as r:
        r.PDFTitle = f"Invoice {NUMBER}"
        r.PDFAuthor = SELLER[0]
        r.PDFConformance = "PDF/A-3b"
        text(r, f"INVOICE {NUMBER}", 0.75, 1, 18, "B")
        text(r, f"{SELLER[0]}, {SELLER[1]}, {SELLER[2]} {SELLER[3]}", 0.75, 1.4, 9)
        text(r, f"Bill to: {BUYER[0]}, {BUYER[1]}, {BUYER[2]} {BUYER[3]}", 0.75, 1.9)
        y = 2.6
        for name, quantity, price in ITEMS:
            text(r, f"{quantity} x {name}", 0.75, y)
            text(r, f"{quantity * price:.2f} {CURRENCY}", 5.5, y, width=2)
            y += 0.3
        for label, value in (("Net", net), (f"VAT {VAT_RATE}%", vat), ("Total due", gross)):
            y += 0.3
            text(r, f"{label}: {value:.2f} {CURRENCY}", 4.5, y, style="B" if label == "Total due" else "", width=3)
        r.PDFAttachInvoice(str(xml), "EN 16931")
        status, written = r.SaveToPDF(str(directory / "facturx-invoice.PDF"))
        if status != 0:
            raise RuntimeError(f"SaveToPDF returned {status}")
        return written


if __name__ == "__main__":
    print(main(sys.argv[1] if len(sys.argv) > 1 else "."))
